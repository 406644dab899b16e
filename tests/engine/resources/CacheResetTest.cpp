// The reset hooks empty the texture, sprite-frame and font caches without breaking their holders.
#include <gtest/gtest.h>

#include "engine/base/ResetHooks.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace {

// Fills the texture, sprite-frame and font caches, runs every reset hook and checks that the
// caches are empty while the objects held here still work. The sprite, raw texture, font and text
// width are all taken before the reset, since the later checks compare against them. Loading the
// same picture again at the end shows that the caches can be refilled.
const std::string kDir = ZINTRA_TEST_DATA_DIR "/engine_nodes/";

TEST(CacheResetTest, ResetHooksForgetEveryCachedResourceButHoldersKeepTheirs) {
    zen::FileUtils::getInstance()->addSearchPath(kDir, true);
    auto* textures = zen::TextureCache::getInstance();
    auto* frames = zen::SpriteFrameCache::getInstance();
    auto* fonts = zen::FontCache::getInstance();

    zen::RefPtr<zen::Sprite> shown(zen::Sprite::createWithSpriteFrameName("pic_40x30.png"));
    ASSERT_TRUE(shown);
    auto raw = textures->addRawImage("raw_key", 1, 1, std::vector<uint8_t>(4, 9));
    auto font = fonts->getFont(zen::FontCache::fallbackFontPath(), 24);
    ASSERT_TRUE(raw && font);
    const float width = font->textWidth("Zintra");
    ASSERT_TRUE(frames->hasSpriteFrame("pic_40x30.png"));
    // The sprite's picture and the raw one. The caches are shared by the whole process and may
    // hold more, so this is a lower bound.
    ASSERT_GE(textures->size(), 2u);

    zen::ResetHooks::runAll();

    EXPECT_EQ(textures->size(), 0u);
    EXPECT_FALSE(textures->getTextureForKey("raw_key"));
    EXPECT_FALSE(frames->hasSpriteFrame("pic_40x30.png"));
    // The old font is still held, so its address cannot have been reused: a different pointer
    // proves a new object.
    EXPECT_NE(fonts->getFont(zen::FontCache::fallbackFontPath(), 24).get(), font.get())
        << "the font is opened afresh";

    EXPECT_EQ(shown->getContentSize(), zen::Size(40, 30)) << "a shown sprite keeps its picture";
    EXPECT_EQ(raw->pixels()[0], 9);
    EXPECT_EQ(font->textWidth("Zintra"), width) << "a held font still measures";
    auto reloaded = zen::Sprite::createWithSpriteFrameName("pic_40x30.png");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->getContentSize(), zen::Size(40, 30));
}

}  // namespace
