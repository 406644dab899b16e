// What the renderer puts on screen: sprites, labels, colour layers, cascades and inverted clipping,
// checked pixel by pixel in a real window and in the headless off-screen renderer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "DesktopTestSupport.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/Texture.h"
#include "engine/sdl/SdlWindow.h"

using namespace zen;
using namespace desktoptest;

namespace {

// The 450 × 800 window shows 720 × 1280 design units: 0.625 pixels per unit, y flipped.
int px(float designX) { return int(designX * 0.625f); }
int py(float designY) { return int(800 - designY * 0.625f); }

bool near(uint32_t rgb, uint32_t expected, int tolerance = 6) {
    for (int shift : {16, 8, 0}) {
        const int a = int((rgb >> shift) & 0xff), b = int((expected >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

}  // namespace

class SdlRendererTest : public DesktopTest {};

TEST_P(SdlRendererTest, SpritesLabelsAndColourLayersLandWhereTheyBelong) {
    SceneDelegate delegate([](Scene* s) {
        s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -1);
        s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 720, 200));  // bottom strip

        Sprite* green = Sprite::create(fixture("green64.png"));
        green->setPosition(360, 640);
        green->setScale(2);  // 128 units square around the centre
        s->addChild(green);

        // Red on its left half, blue on the right: mirrored, the blue shows on the left.
        Sprite* mirrored = Sprite::create(fixture("redblue64x32.png"));
        mirrored->setPosition(150, 1000);
        mirrored->setScale(3);
        mirrored->setFlippedX(true);
        s->addChild(mirrored);

        // A long thin bar turned upright.
        Sprite* bar = Sprite::create(fixture("green64.png"));
        bar->setPosition(600, 300);
        bar->setScale(4, 0.5f);
        bar->setRotation(90);
        s->addChild(bar);

        // Opacity cascades from the parent: half-transparent green over black.
        Node* faded = Node::create();
        faded->setOpacity(128);
        Sprite* child = Sprite::create(fixture("green64.png"));
        child->setPosition(600, 1100);
        faded->addChild(child);
        s->addChild(faded);

        // Tinted white, hung by its bottom-left corner.
        Sprite* tinted = Sprite::create(fixture("white32.png"));
        tinted->setColor(Color3B(255, 128, 0));
        tinted->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        tinted->setPosition(400, 800);
        tinted->setScale(2);
        s->addChild(tinted);

        Label* label = Label::createWithTTF("HHHH", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 80);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setPosition(360, 1150);
        label->setName("label");
        s->addChild(label);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    const Pixels p = drawAndRead(app);
    ASSERT_EQ(p.width, 450);
    ASSERT_EQ(p.height, 800);

    EXPECT_TRUE(near(p.rgb(px(100), py(100)), 0xff0000)) << std::hex << p.rgb(px(100), py(100));
    EXPECT_TRUE(near(p.rgb(px(360), py(640)), 0x00ff00));
    EXPECT_TRUE(near(p.rgb(px(360 + 60), py(640 - 60)), 0x00ff00)) << "scale 2 reaches 64 units out";
    EXPECT_TRUE(near(p.rgb(px(360 + 70), py(640)), 0x000000));

    EXPECT_TRUE(near(p.rgb(px(150 - 60), py(1000)), 0x0000ff)) << "flipped: blue on the left";
    EXPECT_TRUE(near(p.rgb(px(150 + 60), py(1000)), 0xff0000));

    EXPECT_TRUE(near(p.rgb(px(600), py(300 + 100)), 0x00ff00)) << "rotated bar stands upright";
    EXPECT_TRUE(near(p.rgb(px(600 + 60), py(300)), 0x000000));

    EXPECT_TRUE(near(p.rgb(px(600), py(1100)), 0x008000, 10)) << std::hex << p.rgb(px(600), py(1100));

    EXPECT_TRUE(near(p.rgb(px(400 + 10), py(800 + 10)), 0xff8000)) << std::hex << p.rgb(px(410), py(810));
    EXPECT_TRUE(near(p.rgb(px(400 + 54), py(800 + 54)), 0xff8000)) << "covers 64 units up and right";
    EXPECT_TRUE(near(p.rgb(px(400 - 10), py(800 + 10)), 0x000000)) << "nothing left of the anchor";

    // The label's glyphs: bright pixels inside its box, none beside it.
    int bright = 0;
    for (int y = py(1190); y < py(1110); ++y)
        for (int x = px(240); x < px(480); ++x) bright += p.channel(x, y, 0) > 200;
    EXPECT_GT(bright, 200);
    EXPECT_TRUE(near(p.rgb(px(60), py(1150)), 0x000000));
}

TEST_P(SdlRendererTest, InvertedClippingDarkensAllButTheHoles) {
    SceneDelegate delegate([](Scene* s) {
        s->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -1);
        Node* stencil = Node::create();
        for (float x : {160.f, 460.f}) {
            LayerColor* hole = LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
            hole->setPosition(x, 590);
            stencil->addChild(hole);
        }
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(true);
        LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 200));
        clip->addChild(dim);
        s->addChild(clip, 10);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    const Pixels p = drawAndRead(app);
    EXPECT_TRUE(near(p.rgb(px(210), py(640)), 0xffffff)) << std::hex << p.rgb(px(210), py(640));
    EXPECT_TRUE(near(p.rgb(px(510), py(640)), 0xffffff));
    // 255 × (1 − 200/255) = 55 everywhere else.
    EXPECT_TRUE(near(p.rgb(px(360), py(640)), 0x373737)) << std::hex << p.rgb(px(360), py(640));
    EXPECT_TRUE(near(p.rgb(px(20), py(20)), 0x373737));
}

TEST_P(SdlRendererTest, TexturesAreSentOnceAndRefreshedOnlyWhenTheyChange) {
    Label* label = nullptr;
    Sprite* sprite = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        label = Label::createWithTTF("One", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
        label->enableOutline(Color4B(255, 0, 0, 255), 3);
        label->setPosition(100, 600);
        s->addChild(label);
        sprite = Sprite::create(fixture("green64.png"));
        sprite->setPosition(400, 600);
        s->addChild(sprite);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlRenderer& r = *app.renderer();
    drawAndRead(app);
    const uint64_t first = r.textureUploads();
    EXPECT_EQ(first, 2u) << "the label's picture and the sprite's";
    for (int i = 0; i < 5; ++i) drawAndRead(app);
    EXPECT_EQ(r.textureUploads(), first) << "unchanged pictures are not sent again";

    label->setString("Two");
    drawAndRead(app);
    EXPECT_EQ(r.textureUploads(), first + 1) << "the changed label only";

    // A picture nobody draws any more is let go after a while.
    sprite->removeFromParent();
    const size_t held = r.cachedTextures();
    for (int i = 0; i < 700; ++i) Director::getInstance()->drawScene(r);
    EXPECT_EQ(r.cachedTextures(), held - 1);

    // A picture that could not be made is tried again once its pixels change.
    Texture pending("pixels:later", 0, 0, {});
    EXPECT_EQ(r.sdlTexture(pending), nullptr);
    ASSERT_TRUE(pending.updatePixels(2, 2, std::vector<uint8_t>(16, 255)));
    EXPECT_NE(r.sdlTexture(pending), nullptr);
}

// Headless, frames are drawn only for screenshots, so an age in frames drawn can span hours of
// play: the copy of a picture that is gone (a label that left, or changed) goes at the next frame
// drawn, while a picture still alive keeps its copy through frames that do not show it.
TEST_P(SdlRendererTest, CopiesOfPicturesThatAreGoneGoAtTheNextFrameDrawn) {
    Scene* scene = nullptr;
    Sprite* kept = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        scene = s;
        kept = Sprite::create(fixture("green64.png"));
        kept->setPosition(400, 600);
        s->addChild(kept);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlRenderer& r = *app.renderer();
    Director* director = Director::getInstance();
    drawAndRead(app);
    const size_t held = r.cachedTextures();
    const uint64_t uploads = r.textureUploads();
    kept->setVisible(false);

    constexpr int kLabels = 200;
    size_t most = 0;
    for (int i = 0; i < kLabels; ++i) {
        Label* score =
            Label::createWithTTF(std::to_string(1000 + i), FontCache::fallbackFontPath(), 30);
        score->setPosition(100, 300);
        scene->addChild(score);
        director->drawScene(r);
        score->removeFromParent();
        director->step(Director::kMaxStep);  // the frame ends: the removed label is freed
        most = std::max(most, r.cachedTextures());
    }
    EXPECT_LE(most, held + 1) << "one label at a time is alive";
    director->drawScene(r);
    EXPECT_EQ(r.cachedTextures(), held);

    kept->setVisible(true);
    drawAndRead(app);
    EXPECT_EQ(r.textureUploads(), uploads + kLabels)
        << "the sprite's copy was kept, not sent again";
}

// The first frame's pictures are scaled on the threads that decode them, outside SDL's renderer,
// and get no full-size texture: such a copy must match, pixel for pixel, the one SDL's renderer
// makes when the picture is scaled again later (linear in a window, nearest off-screen).
TEST_P(SdlRendererTest, CopiesMadeBesideTheDecodingMatchTheRenderersOwn) {
    char folder[] = "/tmp/zintra-copies-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/pattern.png";
    {
        // Colour and alpha change from texel to texel, so any other filter shows.
        SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 97, 61, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(pattern, nullptr);
        for (int y = 0; y < pattern->h; ++y)
            for (int x = 0; x < pattern->w; ++x) {
                auto* p = static_cast<uint8_t*>(pattern->pixels) + y * pattern->pitch + x * 4;
                p[0] = uint8_t(x * 37 + y * 11);
                p[1] = uint8_t((x ^ y) * 19);
                p[2] = uint8_t(y * 53);
                p[3] = uint8_t(x % 7 == 0 ? 90 : 255);
            }
        ASSERT_EQ(IMG_SavePNG(pattern, file.c_str()), 0);
        SDL_FreeSurface(pattern);
    }
    Sprite* sprite = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        sprite = Sprite::create(file);
        sprite->setPosition(333.3f, 640);
        s->addChild(sprite);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    ASSERT_NE(sprite, nullptr);
    const Pixels first = drawAndRead(app);
    EXPECT_EQ(app.renderer()->textureUploads(), 1u) << "its copy only, no texture of the whole";
    sprite->setScale(1.5f);  // a size the first frame did not ask for
    drawAndRead(app);
    sprite->setScale(1.0f);  // its first copy went with the new size: SDL scales it again
    const Pixels again = drawAndRead(app);
    ASSERT_EQ(first.rgba.size(), again.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.rgba.size(); ++i) differing += first.rgba[i] != again.rgba[i];
    EXPECT_EQ(differing, 0u);
    std::filesystem::remove_all(folder);
}

// A 1024-texel picture, red on its left half and blue on its right.
TexturePtr redBlueSheet() {
    constexpr int kSide = 1024;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kSide + x) * 4];
            p[0] = x < kSide / 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < kSide / 2 ? 0 : 255;
        }
    return Texture::createFromPixels("pixels:redblue1024", kSide, kSide, std::move(rgba));
}

TEST_P(SdlRendererTest, LargeTurnedPicturesDrawWholeAndQuarterTurnsStayTurned) {
    Sprite* turned = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        // Turned 45°, 960 pixels a side and reaching past the window: far more than the software
        // rasteriser can set up in one piece from a picture this size.
        turned = Sprite::createWithTexture(redBlueSheet());
        turned->setPosition(360, 640);
        turned->setScale(1.5f);
        turned->setRotation(45);
        s->addChild(turned);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));

    // Where a point of the picture (in its own units) shows, whichever way it turns.
    auto at = [&](Sprite* sprite, float x, float y) {
        const Vec2 w = sprite->convertToWorldSpace(Vec2(x, y));
        return std::pair<int, int>(px(w.x), py(w.y));
    };
    Pixels p = drawAndRead(app);
    for (auto [x, y, rgb] : {std::tuple(350.f, 450.f, 0xff0000u), std::tuple(674.f, 574.f, 0x0000ffu),
                             std::tuple(400.f, 640.f, 0xff0000u), std::tuple(624.f, 400.f, 0x0000ffu)}) {
        const auto [sx, sy] = at(turned, x, y);
        ASSERT_TRUE(sx >= 0 && sx < p.width && sy >= 0 && sy < p.height) << x << "," << y;
        EXPECT_TRUE(near(p.rgb(sx, sy), rgb)) << x << "," << y << ": " << std::hex << p.rgb(sx, sy);
    }

    // Turned a quarter it lies straight on screen, yet its left half must end up above or below.
    turned->setScale(0.25f);
    turned->setRotation(90);
    p = drawAndRead(app);
    for (auto [x, rgb] : {std::pair(200.f, 0xff0000u), std::pair(824.f, 0x0000ffu)}) {
        const auto [sx, sy] = at(turned, x, 512);
        EXPECT_TRUE(near(p.rgb(sx, sy), rgb)) << x << ": " << std::hex << p.rgb(sx, sy);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlRendererTest, ::testing::Values(false, true), modeName);
