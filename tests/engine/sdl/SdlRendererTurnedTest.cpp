// Turned pictures filled straight into the window's pixels look as SDL's own triangles draw them:
// the same scene in a window and on SDL's off-screen surface, at several angles, scales, opacities,
// tints and both blends, matches to a few levels away from the pictures' outlines.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

using namespace zen;

namespace {

constexpr int kW = 240, kH = 240;

std::string fixture(const std::string& name) {
    return std::string(ZINTRA_TEST_DATA_DIR) + "/desktop/" + name;
}

// Smooth colour across, alpha from clear on the left to opaque on the right, and a clear band.
TexturePtr gradient() {
    constexpr int w = 64, h = 48;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(255 * x / (w - 1));
            p[1] = uint8_t(255 * y / (h - 1));
            p[2] = uint8_t(200 - 150 * x / (w - 1));
            p[3] = y >= 20 && y < 26 ? 0 : uint8_t(std::min(255, 64 + 255 * x / (w - 1)));
        }
    return Texture::createFromPixels("pixels:turned-gradient", w, h, std::move(rgba));
}

struct Case {
    const char* what;
    bool fromFile;  // the file picture rather than the pixel one
    float degrees, scale;
    Color4B tint;
    BlendMode blend;
    bool flipX;
};

struct Frame {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

// One frame: a backdrop of two colours, the turned picture over it at the output's centre.
Frame draw(SdlRenderer& r, const Texture& picture, const Case& c) {
    r.beginFrame(Size(kW, kH));
    r.fillRect(AffineTransform::identity(), Size(kW, kH / 2), Color4B(60, 90, 120, 255));
    r.fillRect(AffineTransform::translation(0, kH / 2), Size(kW, kH / 2), Color4B(200, 180, 40, 255));
    QuadDraw q;
    q.texture = &picture;
    q.contentSize = Size(float(picture.pixelsWide()), float(picture.pixelsHigh()));
    q.world = AffineTransform::translation(kW / 2.f + 0.3f, kH / 2.f - 0.2f) *
              AffineTransform::rotationDegrees(c.degrees) * AffineTransform::scaling(c.scale, c.scale) *
              AffineTransform::translation(-q.contentSize.width / 2, -q.contentSize.height / 2);
    q.tint = c.tint;
    q.blend = c.blend;
    q.flipX = c.flipX;
    r.drawQuad(q);
    r.endFrame();
    Frame f;
    EXPECT_TRUE(r.readPixels(f.w, f.h, f.rgba));
    return f;
}

}  // namespace

TEST(SdlRendererTurned, TurnedPicturesMatchSdlsOwnTrianglesAtEveryAngleScaleAndBlend) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY (./test starts Xvfb)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        SdlWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        o.hidden = true;
        std::unique_ptr<SdlWindow> window = SdlWindow::open(o);
        ASSERT_TRUE(window);
        std::unique_ptr<SdlWindow> offscreen = SdlWindow::offscreen(kW, kH);
        ASSERT_TRUE(offscreen);
        SdlRenderer direct(window->sdlRenderer());
        SdlRenderer sdl(offscreen->sdlRenderer());
        ASSERT_EQ(direct.outputWidth(), kW) << "a HiDPI display doubles the window";
        const TexturePtr pixels = gradient();
        const TexturePtr file = Texture::createFromFile(fixture("redblue64x32.png"));

        const Color4B white(255, 255, 255, 255);
        const Case cases[] = {
            {"30 degrees", false, 30, 1.0f, white, BlendMode::Normal, false},
            {"45 degrees, larger, half see-through", false, 45, 2.5f, Color4B(255, 255, 255, 128), BlendMode::Normal, false},
            {"200 degrees, smaller, tinted", false, 200, 0.6f, Color4B(255, 128, 64, 255), BlendMode::Normal, false},
            {"75 degrees, additive", false, 75, 3.0f, Color4B(255, 255, 255, 200), BlendMode::Additive, false},
            {"-15 degrees, additive, tinted, mirrored", false, -15, 1.7f, Color4B(128, 255, 200, 255), BlendMode::Additive, true},
            {"a file picture at 120 degrees", true, 120, 2.2f, white, BlendMode::Normal, false},
            {"a file picture at 10 degrees, faded", true, 10, 1.3f, Color4B(255, 255, 255, 90), BlendMode::Normal, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Texture& picture = c.fromFile ? *file : *pixels;
            const Frame ours = draw(direct, picture, c);
            EXPECT_EQ(direct.directFills(), 1) << "the window's frame went through SDL's triangles";
            const Frame theirs = draw(sdl, picture, c);
            EXPECT_EQ(sdl.directFills(), 0);
            ASSERT_EQ(ours.rgba.size(), theirs.rgba.size());
            // SDL snaps corners to whole pixels and texels: the outline and a sharp edge inside
            // the picture may land a pixel apart, everything else within a few levels.
            constexpr int kLevels = 12;
            size_t differ = 0, changed = 0;
            for (size_t i = 0; i < ours.rgba.size(); i += 4) {
                int worst = 0;
                for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(int(ours.rgba[i + ch]) - int(theirs.rgba[i + ch])));
                differ += worst > kLevels;
                const int y = int(i / 4) / kW;
                const uint8_t backdrop[3] = {uint8_t(y < kH / 2 ? 200 : 60), uint8_t(y < kH / 2 ? 180 : 90),
                                             uint8_t(y < kH / 2 ? 40 : 120)};
                for (int ch = 0; ch < 3; ++ch)
                    if (std::abs(int(theirs.rgba[i + ch]) - backdrop[ch]) > kLevels) {
                        ++changed;
                        break;
                    }
            }
            const float outline = 2 * (float(picture.pixelsWide()) + float(picture.pixelsHigh())) * c.scale;
            EXPECT_GT(changed, size_t(outline)) << "the picture hardly shows";
            EXPECT_LE(differ, size_t(2 * outline)) << differ << " pixels differ of " << changed << " drawn";
        }

        // A picture that turned only for a moment (a popup's pop-in) keeps no texels afterwards.
        const Case upright{"upright", false, 0, 1.0f, white, BlendMode::Normal, false};
        draw(direct, *pixels, cases[0]);
        EXPECT_GE(direct.texelCopies(), 1u);
        for (int frame = 0; frame < 240; ++frame) draw(direct, *pixels, upright);
        EXPECT_EQ(direct.texelCopies(), 0u) << "texels kept after the picture stopped turning";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
