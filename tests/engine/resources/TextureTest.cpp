// Picture sizes read headless, the texture cache's sharing and raw pixel pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "../services/TempDir.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace {

using RefSprite = zen::RefPtr<zen::Sprite>;
// Checks how textures get their size and pixels, first straight from files and then through the
// shared texture cache. The cache tests follow one picture under several names, raw pixels
// replaced under one key, and a file that changes on disk while its old picture is still in use.
// They compare pointers to prove that an object is shared, and sizes or versions to prove that its
// content has changed. The fixture empties the texture cache before each test.
const std::string kDir = ZINTRA_TEST_DATA_DIR "/engine_nodes/";

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        zen::FileUtils::getInstance()->addSearchPath(kDir, true);
        // Tests that expect an exact cache size rely on this, as the cache outlives a single test.
        zen::TextureCache::getInstance()->removeAllTextures();
    }
};

TEST_F(TextureTest, SizesComeFromTheFilesOfEachFormat) {
    struct Case {
        const char* file;
        int w, h;
    } cases[] = {{"pic_40x30.png", 40, 30}, {"photo_64x48.jpg", 64, 48}, {"pic_5x7.bmp", 5, 7}};
    for (const auto& c : cases) {
        // Loads past the cache, so each row really reads its file.
        auto texture = zen::Texture::createFromFile(kDir + c.file);
        ASSERT_TRUE(texture) << c.file;
        EXPECT_EQ(texture->pixelsWide(), c.w) << c.file;
        EXPECT_EQ(texture->pixelsHigh(), c.h) << c.file;
        // Only the size is known after loading. The pixels of a file are produced when
        // decodeRGBA() asks for them.
        EXPECT_FALSE(texture->hasPixels());
    }
}

TEST_F(TextureTest, MissingOrBrokenFilesGiveNull) {
    EXPECT_FALSE(zen::Texture::createFromFile(kDir + "nope.png"));
    EXPECT_FALSE(zen::Texture::createFromFile(kDir + "chest.atlas"));  // text, not a picture
    EXPECT_FALSE(zen::TextureCache::getInstance()->addImage("nope.png"));
    EXPECT_FALSE(zen::TextureCache::getInstance()->addImage(""));
}

TEST_F(TextureTest, CutShortHeadersAreRejected) {
    // Both arrays stop before the width and height, so readImageSize() must compare the length
    // with each position it reads and not rely on a familiar beginning.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'};
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08};
    int w = -1, h = -1;
    EXPECT_FALSE(zen::readImageSize(png, w, h));
    EXPECT_FALSE(zen::readImageSize(jpeg, w, h));
}

TEST_F(TextureTest, CacheLoadsEachFileOnceWhateverItIsCalled) {
    auto* cache = zen::TextureCache::getInstance();
    auto byName = cache->addImage("pic_40x30.png");
    auto byPath = cache->addImage(kDir + "pic_40x30.png");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName.get(), byPath.get());
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("pic_40x30.png").get(), byName.get());
    cache->removeTextureForKey("pic_40x30.png");
    // Removed by its short name, asked for by its full path: both lead to the same single entry.
    EXPECT_FALSE(cache->getTextureForKey(kDir + "pic_40x30.png"));
}

TEST_F(TextureTest, RawPicturesUnderOneKeyAreUpdatedInPlace) {
    auto* cache = zen::TextureCache::getInstance();
    auto first = cache->addRawImage("icon_a_instant_1", 2, 1, std::vector<uint8_t>(8, 255));
    ASSERT_TRUE(first);
    // Copied now, because the next call updates this very object and first->version() would then
    // give the new number.
    auto version = first->version();
    // 1 × 3 pixels of four bytes make 12. The size may change along with the pixels, and whoever
    // holds the texture sees both.
    auto second = cache->addRawImage("icon_a_instant_1", 1, 3, std::vector<uint8_t>(12, 7));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_GT(second->version(), version);
    EXPECT_EQ(second->pixelsWide(), 1);
    EXPECT_EQ(second->pixelsHigh(), 3);
    EXPECT_EQ(second->pixels()[0], 7);
    EXPECT_EQ(cache->size(), 1u);

    // A wrong byte count changes nothing.
    EXPECT_FALSE(cache->addRawImage("icon_a_instant_1", 4, 4, std::vector<uint8_t>(3)));
    // 4 × 4 pixels need 64 bytes and only 3 were given, so the call returned null and the stored
    // picture kept its 1 × 3.
    EXPECT_EQ(second->pixelsHigh(), 3);
    // No bytes would be the right count for a width of 0, so the size itself has to be checked
    // too.
    EXPECT_FALSE(zen::Texture::createFromPixels("k", 0, 4, {}));
}

// A downloaded icon is rewritten under the same name: the cache keeps the old picture until the
// name is removed, and then neither the texture nor a frame made from it is stale.
TEST_F(TextureTest, RemovingAKeyPicksUpAFileReplacedOnDisk) {
    namespace fs = std::filesystem;
    zen::test::TempDir dir;
    const std::string icon = dir.file("icon_game.png");
    fs::copy_file(kDir + "pic_40x30.png", icon);
    auto* textures = zen::TextureCache::getInstance();
    auto* frames = zen::SpriteFrameCache::getInstance();
    // Fills the frame cache as well as the texture cache, so the removal below has to reach a
    // frame that was made from the old texture.
    ASSERT_TRUE(frames->getSpriteFrameByName(icon));
    RefSprite before(zen::Sprite::create(icon));
    ASSERT_TRUE(before);

    fs::copy_file(kDir + "anim_3.png", icon, fs::copy_options::overwrite_existing);
    // The file on disk is 16 × 8 by now; the 40 × 30 comes from the cache.
    EXPECT_EQ(zen::Sprite::create(icon)->getContentSize(), zen::Size(40, 30)) << "still cached";

    textures->removeTextureForKey(icon);
    // One sprite goes through the texture cache and the other through the frame cache, since
    // either could still hand out the old picture.
    for (zen::Sprite* fresh :
         {zen::Sprite::create(icon), zen::Sprite::createWithSpriteFrameName(icon)}) {
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->getContentSize(), zen::Size(16, 8));
    }
    EXPECT_EQ(before->getContentSize(), zen::Size(40, 30)) << "a shown sprite keeps its picture";
}

TEST_F(TextureTest, DecodesFilePixelsToRgba) {
    auto texture = zen::TextureCache::getInstance()->addImage("pic_40x30.png");
    auto rgba = texture->decodeRGBA();
    // Four bytes a pixel, 4800 in all. Indexes 0 to 3 are the red, green, blue and alpha of the
    // first pixel.
    ASSERT_EQ(rgba.size(), 40u * 30u * 4u);
    EXPECT_EQ(rgba[0], 255);  // red
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[3], 255);
}

}  // namespace
