// Sprites: sizes from their pictures, frame look-up, frame animations and what they draw.
#include "engine/nodes/Sprite.h"

#include "NodeTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using nodetest::NodeTest;

// Makes sprites from files, frame names, explicit frames and raw pixels, and checks the content
// size each takes over and the quad it hands to a recording context. Names are resolved through
// the shared sprite-frame and texture caches, so a test that wants its own frame under a name
// registers it there before making the sprite. Where only the sprite's own rectangle matters,
// draw() is called directly with an identity transform; otherwise the sprite goes into the scene.
TEST_F(NodeTest, SpriteSizeIsItsPictureSizeWhetherMadeFromFileOrFrameName) {
    auto* fromFile = zen::Sprite::create("pic_40x30.png");
    auto* fromFrame = zen::Sprite::createWithSpriteFrameName("photo_64x48.jpg");
    ASSERT_TRUE(fromFile && fromFrame);
    EXPECT_EQ(fromFile->getContentSize(), zen::Size(40, 30));
    EXPECT_EQ(fromFrame->getContentSize(), zen::Size(64, 48));
    EXPECT_EQ(fromFile->getAnchorPoint(), zen::Vec2(0.5f, 0.5f));

    fromFile->setScale(2.0f);
    fromFile->setPosition(100, 100);
    // Scale 2 makes the picture 80 × 60, and the anchor in its middle puts the corner at 100 - 40
    // = 60 and 100 - 30 = 70.
    EXPECT_EQ(fromFile->getBoundingBox(), zen::Rect(60, 70, 80, 60));

    ASSERT_TRUE(fromFile->setSpriteFrame("anim_2.png"));
    // The content size follows the new frame and leaves out the scale of 2 that is still set.
    EXPECT_EQ(fromFile->getContentSize(), zen::Size(12, 14));
}

TEST_F(NodeTest, MissingPicturesGiveNullSpritesWithOneLogLine) {
    // The last column fixes how many log lines each failure may write: one for a missing picture,
    // none for an empty name.
    struct Case {
        const char* what;
        std::function<zen::Sprite*()> make;
        size_t lines;
    } cases[] = {
        {"frame name", [] { return zen::Sprite::createWithSpriteFrameName("resource/none.png"); }, 1},
        {"file", [] { return zen::Sprite::create("resource/none.png"); }, 1},
        {"empty name", [] { return zen::Sprite::createWithSpriteFrameName(""); }, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so the lines are counted from zero.
        nodetest::LogCatcher log;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        EXPECT_EQ(log.lines.size(), c.lines) << c.what;
    }
    // A failed frame change keeps what was shown.
    auto* sprite = zen::Sprite::create("pic_40x30.png");
    nodetest::LogCatcher log;
    EXPECT_FALSE(sprite->setSpriteFrame("resource/none.png"));
    EXPECT_EQ(sprite->getContentSize(), zen::Size(40, 30));
}

TEST_F(NodeTest, ExplicitFramesWinOverFilesAndCanCutASheet) {
    auto sheet = zen::TextureCache::getInstance()->addImage("digits.png");
    // The cut starts at x = 24, two widths of 12 into the sheet. It must be registered before the
    // sprite is made, because that is when the name is looked up.
    zen::SpriteFrameCache::getInstance()->addSpriteFrame(
        zen::SpriteFrame::create(sheet, zen::Rect(24, 0, 12, 16)), "resource/digit_2.png");
    auto* sprite = zen::Sprite::createWithSpriteFrameName("resource/digit_2.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), zen::Size(12, 16));

    nodetest::RecordingContext ctx;
    sprite->setFlippedX(true);
    sprite->setOpacity(128);
    sprite->setColor(zen::Color3B(255, 0, 0));
    scene->addChild(sprite);
    drawScene(ctx);
    ASSERT_EQ(ctx.calls.size(), 1u);
    const auto& quad = ctx.calls[0].quad;
    EXPECT_EQ(quad.texture, sheet.get());
    // Flipping leaves the source rectangle as it was and travels as a flag of its own. The opacity
    // of 128 ends up as the alpha of the tint.
    EXPECT_EQ(quad.sourceRect, zen::Rect(24, 0, 12, 16));
    EXPECT_TRUE(quad.flipX);
    EXPECT_FALSE(quad.flipY);
    EXPECT_EQ(quad.tint, zen::Color4B(255, 0, 0, 128));
}

TEST_F(NodeTest, TrimmedFrameIsPlacedInsideItsOriginalSize) {
    auto sheet = zen::TextureCache::getInstance()->addImage("digits.png");
    // The sheet holds a 10 × 10 piece of a picture that was 20 × 20. The last argument is the
    // piece's offset from the centre of that full size.
    auto frame = zen::SpriteFrame::create(sheet, zen::Rect(0, 0, 10, 10), zen::Size(20, 20),
                                          zen::Vec2(2, -1));
    auto* sprite = zen::Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), zen::Size(20, 20));
    nodetest::RecordingContext ctx;
    sprite->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    // Centred, the piece would start at (5, 5); the offset (2, -1) moves it to (7, 4).
    EXPECT_EQ(ctx.calls.at(0).quad.destRect, zen::Rect(7, 4, 10, 10));
}

TEST_F(NodeTest, FrameAnimationShowsEachFrameInTurnAndEndsOnTheLast) {
    auto* sprite = zen::Sprite::createWithSpriteFrameName("anim_1.png");
    scene->addChild(sprite);
    sprite->runAction(zen::animate({"anim_1.png", "anim_2.png", "anim_3.png"}, 0.1f));
    std::vector<zen::Size> seen;
    // 24 steps of 1/60 s make 0.4 s, past the 3 × 0.1 s of the animation, so the action must have
    // ended by the last check.
    for (int frame = 0; frame < 24; ++frame) {
        advance(1.0 / 60);
        // Only changes are recorded. A jump back to the first picture at the end would therefore
        // show up as a fourth entry.
        if (seen.empty() || seen.back() != sprite->getContentSize()) {
            seen.push_back(sprite->getContentSize());
        }
    }
    EXPECT_EQ(seen, (std::vector<zen::Size>{{10, 10}, {12, 14}, {16, 8}}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, RawPixelTextureReplacesThePictureAndKeepsItsKey) {
    auto* sprite = zen::Sprite::create("pic_40x30.png");
    auto* cache = zen::TextureCache::getInstance();
    // 4 × 2 pixels of four bytes each need 32 bytes.
    auto frame0 = cache->addRawImage("/data/icon_a.gif_instant_1", 4, 2, std::vector<uint8_t>(32, 9));
    sprite->setTexture(frame0);
    EXPECT_EQ(sprite->getContentSize(), zen::Size(4, 2));
    auto frame1 = cache->addRawImage("/data/icon_a.gif_instant_1", 4, 2, std::vector<uint8_t>(32, 1));
    // The second upload under the same key changes the texture the sprite already holds, so no
    // further setTexture() is needed. The version is what shows that the pixels are new.
    EXPECT_EQ(sprite->getTexture().get(), frame1.get());
    EXPECT_EQ(sprite->getTexture()->version(), 2u);
}

}  // namespace
