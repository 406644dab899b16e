// Drawing only what changed: after every kind of change to a scene, the frame drawn over the last
// one matches the same frame drawn whole, and a still scene draws and shows nothing.
#include <functional>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture.h"

using namespace zen;
using namespace desktoptest;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> solid(int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return rgba;
}

struct Parts {
    Sprite* background = nullptr;
    Sprite* green = nullptr;
    Sprite* half = nullptr;  // half transparent, over the green one
    Label* label = nullptr;
    LayerColor* band = nullptr;
    ClippingNode* clip = nullptr;
    LayerColor* hole = nullptr;
    RefPtr<Node> stencil;
    Sprite* clipped = nullptr;
    TexturePtr pixels;
    Sprite* pixelSprite = nullptr;
    ProgressTimer* dial = nullptr;
};

class SdlRendererRedrawTest : public DesktopTest {
protected:
    // Draws the next frame over the last one, then the same frame whole into the same output,
    // and checks they match pixel for pixel.
    void expectSameAsWhole(DesktopApp& app, const std::string& what) {
        SdlRenderer& r = *app.renderer();
        const Pixels incremental = drawAndRead(app);
        r.invalidate();
        const Pixels whole = drawAndRead(app);
        ASSERT_EQ(incremental.rgba.size(), whole.rgba.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < whole.rgba.size(); ++i)
            if (incremental.rgba[i] != whole.rgba[i] && differ++ == 0) first = i / 4;
        EXPECT_EQ(differ, 0u) << what << ": first stale pixel at " << first % size_t(whole.width) << ","
                              << first / size_t(whole.width);
    }
};

TEST_P(SdlRendererRedrawTest, EveryKindOfChangeAfterAStillFrameIsDrawnAndNothingStaysStale) {
    Parts p;
    SceneDelegate delegate([&p](Scene* s) {
        p.background = Sprite::create(fixture("redblue64x32.png"));
        p.background->setPosition(360, 640);
        p.background->setScale(11.25f, 40);  // the whole screen, scaled
        s->addChild(p.background, -1);
        p.green = Sprite::create(fixture("green64.png"));
        p.green->setPosition(200, 900);
        p.green->setScale(2);
        s->addChild(p.green);
        p.half = Sprite::create(fixture("white32.png"));
        p.half->setPosition(230, 930);
        p.half->setScale(3);
        p.half->setOpacity(128);
        s->addChild(p.half);
        p.label = Label::createWithTTF("Score 10", kFont, 48);
        p.label->setPosition(360, 1150);
        s->addChild(p.label);
        p.band = LayerColor::create(Color4B(0, 0, 0, 160), 720, 120);
        p.band->setPosition(0, 300);
        s->addChild(p.band);
        Node* stencil = Node::create();
        p.hole = LayerColor::create(Color4B(255, 255, 255, 255), 150, 150);
        p.hole->setPosition(450, 500);
        stencil->addChild(p.hole);
        p.stencil = stencil;
        p.clip = ClippingNode::create(stencil);
        p.clipped = Sprite::create(fixture("green64.png"));
        p.clipped->setPosition(500, 550);
        p.clipped->setScale(3);
        p.clip->addChild(p.clipped);
        s->addChild(p.clip, 5);
        p.pixels = Texture::createFromPixels("pixels:redraw", 16, 16, solid(16, 255, 255, 0));
        p.pixelSprite = Sprite::createWithTexture(p.pixels);
        p.pixelSprite->setPosition(600, 1000);
        p.pixelSprite->setScale(4);
        s->addChild(p.pixelSprite);
        p.dial = ProgressTimer::create(Sprite::create(fixture("green64.png")));
        p.dial->setType(ProgressTimer::Type::Radial);
        p.dial->setPercentage(30);
        p.dial->setPosition(150, 150);
        p.dial->setScale(2);
        s->addChild(p.dial);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlRenderer& r = *app.renderer();
    ASSERT_EQ(r.redraw(), SdlRenderer::Redraw::ChangedAreas);
    drawAndRead(app);
    drawAndRead(app);  // the scaled copies are made on the second frame at a size

    // A still scene: nothing is drawn, nothing is shown.
    drawAndRead(app);
    EXPECT_FALSE(r.frameChanged());
    EXPECT_EQ(r.drawCalls(), 0);
    EXPECT_TRUE(r.changedAreas().empty());

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"moved", [&] { p.green->setPosition(260, 860); }},
        {"moved by less than a pixel", [&] { p.green->setPositionX(260.4f); }},
        {"scaled", [&] { p.green->setScale(2.5f); }},
        {"turned", [&] { p.green->setRotation(30); }},
        {"faded", [&] { p.half->setOpacity(40); }},
        {"tinted", [&] { p.half->setColor(Color3B(255, 0, 0)); }},
        {"hidden", [&] { p.half->setVisible(false); }},
        {"shown", [&] { p.half->setVisible(true); }},
        {"brought to the front", [&] { p.green->setLocalZOrder(3); }},
        {"label text", [&] { p.label->setString("Score 2000"); }},
        {"label shorter", [&] { p.label->setString("S"); }},
        {"colour layer colour", [&] { p.band->setColor(Color3B(0, 0, 255)); }},
        {"colour layer size", [&] { p.band->setContentSize(Size(300, 60)); }},
        {"pixels replaced in place", [&] { p.pixels->updatePixels(16, 16, solid(16, 0, 255, 255)); }},
        {"pixels replaced by a smaller picture", [&] { p.pixels->updatePixels(8, 8, solid(8, 255, 0, 255)); }},
        {"dial advanced", [&] { p.dial->setPercentage(65); }},
        {"mask moved", [&] { p.hole->setPosition(300, 450); }},
        {"clipped content moved", [&] { p.clipped->setPosition(380, 520); }},
        {"clipping inverted", [&] { p.clip->setInverted(true); }},
        {"mask taken away, content kept", [&] { p.clip->setStencil(nullptr); }},
        {"mask given back", [&] { p.clip->setStencil(p.stencil.get()); }},
        {"clipping gone", [&] { p.clip->setVisible(false); }},
        {"clipping back", [&] { p.clip->setVisible(true); }},
        {"removed", [&] { p.green->removeFromParent(); }},
        {"added", [&] {
             Sprite* s = Sprite::create(fixture("green64.png"));
             s->setPosition(100, 200);
             Director::getInstance()->getRunningScene()->addChild(s);
         }},
        {"background moved", [&] { p.background->setPositionY(600); }},
        {"two apart at once", [&] {
             p.pixelSprite->setPositionX(640);
             p.band->setPositionY(200);
         }},
    };
    for (const auto& [what, change] : changes) {
        drawAndRead(app);  // still
        change();
        expectSameAsWhole(app, what);
        EXPECT_TRUE(r.frameChanged()) << what;
    }

    // A picture shown only through its scaled copy for a while lets its full-size copy go, and
    // gets it back from the file when it is wanted another way.
    for (int i = 0; i < 300; ++i) Director::getInstance()->drawScene(r);
    const uint64_t uploads = r.textureUploads();
    p.background->setRotation(3);
    expectSameAsWhole(app, "a picture shown only scaled for a while, turned");
    EXPECT_GT(r.textureUploads(), uploads) << "the full-size pictures let go were read again";
}

// Over a back buffer that is lost at each present, a still frame draws nothing and shows nothing,
// and a picture read back then is still the frame on screen.
TEST_P(SdlRendererRedrawTest, StillFramesOverABufferThatIsNotKeptDrawNothingYetReadBackWhole) {
    Sprite* sprite = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        sprite = Sprite::create(fixture("green64.png"));
        sprite->setPosition(360, 640);
        s->addChild(sprite);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlRenderer& r = *app.renderer();
    r.setRedraw(SdlRenderer::Redraw::WhenChanged);
    const Pixels first = drawAndRead(app);
    EXPECT_TRUE(r.frameChanged());
    const Pixels still = drawAndRead(app);
    EXPECT_FALSE(r.frameChanged());
    EXPECT_EQ(r.drawCalls(), 0);
    EXPECT_EQ(still.rgba, first.rgba);

    // Drawn whole every frame (a host's buffer), a still frame is still reported as such.
    r.setRedraw(SdlRenderer::Redraw::Always);
    drawAndRead(app);
    drawAndRead(app);
    EXPECT_FALSE(r.frameChanged());
    EXPECT_GT(r.drawCalls(), 0);
    sprite->setPositionX(300);
    drawAndRead(app);
    EXPECT_TRUE(r.frameChanged());
}

// A score re-rendered every frame, an animated icon whose pixels change every frame and a
// picture growing in (a pop-in) each leave one scaled copy behind, not one per frame.
TEST_P(SdlRendererRedrawTest, ScaledCopiesOfPicturesGoneOrReplacedDoNotPileUp) {
    Scene* scene = nullptr;
    TexturePtr frames = Texture::createFromPixels("pixels:animated", 32, 32, solid(32, 255, 0, 0));
    Sprite* growing = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        scene = s;
        growing = Sprite::create(fixture("green64.png"));
        growing->setPosition(300, 300);
        s->addChild(growing);
        Sprite* icon = Sprite::createWithTexture(frames);
        icon->setPosition(500, 500);
        icon->setScale(3);
        s->addChild(icon);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlRenderer& r = *app.renderer();
    Director* director = Director::getInstance();
    Label* score = nullptr;
    for (int i = 0; i < 100; ++i) {
        if (score) score->removeFromParent();
        score = Label::createWithTTF(std::to_string(1000 + i * 37), kFont, 40);
        score->setPosition(200, 900);
        scene->addChild(score);
        frames->updatePixels(32, 32, solid(32, uint8_t(i * 2), 0, 255));
        growing->setScale(0.5f + i * 0.03f);
        director->drawScene(r);
        director->step(Director::kMaxStep);  // the frame ends: the removed label is freed
    }
    EXPECT_LE(r.scaledCopies(), 4u) << "the score's, the icon's, the growing picture's, and the score freed since the last frame";
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlRendererRedrawTest, ::testing::Values(false, true), modeName);

}  // namespace
