// Animated icons: frames composed as an independent decoder composes them, the delay and time-step
// rules, one texture per sprite, and crafted files refused or drawn without leaving the canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "PromoTestEnv.h"
#include "engine/resources/GifDecoder.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "promo/GifCompositor.h"
#include "promo/GifPlayhead.h"
#include "promo/InstantGifData.h"

namespace {

// Follows an animated icon from bytes to screen: the decoder turns a file into frames, the
// compositor draws them on an RGBA canvas, the playhead turns elapsed time into a frame number,
// and the sprite shows the result through one cached texture. Composed frames are compared with
// PNG files stored beside each GIF. The compositor's background colour is shared between instances
// and outlives them, so it is reset before each test and again between files.
const std::string kFixtures = ZINTRA_TEST_DATA_DIR "/promo/";

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fully transparent pixels compare equal whatever colour they carry.
::testing::AssertionResult samePicture(const std::vector<uint8_t>& got,
                                       const std::vector<uint8_t>& want) {
    // Checked first because the loop below indexes both buffers by the length of one.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " bytes, not " << want.size();
    // Four bytes make a pixel, with alpha last.
    for (size_t i = 0; i < got.size(); i += 4) {
        const bool clear = got[i + 3] == 0 && want[i + 3] == 0;
        // The casts are needed because a `uint8_t` is streamed as a character. Byte offset 20, for
        // example, is reported as pixel 5.
        if (!clear && std::memcmp(&got[i], &want[i], 4) != 0)
            return ::testing::AssertionFailure()
                   << "pixel " << i / 4 << ": " << int(got[i]) << "," << int(got[i + 1]) << ","
                   << int(got[i + 2]) << "," << int(got[i + 3]) << " instead of " << int(want[i])
                   << "," << int(want[i + 1]) << "," << int(want[i + 2]) << "," << int(want[i + 3]);
    }
    return ::testing::AssertionSuccess();
}

// Frame 2 of "disposal" is read from `disposal_2.png`. A missing picture gives an empty vector,
// which `samePicture` reports as a difference in size.
std::vector<uint8_t> reference(const std::string& name, size_t frame) {
    auto texture = zen::Texture::createFromFile(kFixtures + name + "_" + std::to_string(frame) + ".png");
    return texture ? texture->decodeRGBA() : std::vector<uint8_t>{};
}

// Records a failure and returns null when decoding fails, so callers assert on the result before
// using it. The image is shared and const because several compositors draw from it.
std::shared_ptr<const zen::GifImage> decodeFixture(const std::string& name) {
    auto image = zen::GifDecoder::decode(bytesOf(kFixtures + name + ".gif"));
    EXPECT_TRUE(image) << name;
    return image ? std::make_shared<const zen::GifImage>(std::move(*image)) : nullptr;
}

class GifPlaybackTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        GifCompositor::resetSharedBackground();
    }
};

TEST_F(GifPlaybackTest, EveryFrameMatchesTheIndependentDecoderForwardsAndBackwards) {
    for (const char* name : {"disposal", "opaque"}) {
        SCOPED_TRACE(name);
        GifCompositor::resetSharedBackground();
        auto image = decodeFixture(name);
        ASSERT_TRUE(image);
        // Kept for the whole file, so each frame is drawn over what the earlier ones left.
        GifCompositor forwards(image);
        for (size_t f = 0; f < image->frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            ASSERT_TRUE(forwards.drawFrame(f));
            EXPECT_TRUE(samePicture(forwards.canvas(), reference(name, f)));
        }
        // Straight to each frame from scratch, and back from the last one.
        for (size_t f = 0; f < image->frames.size(); ++f) {
            SCOPED_TRACE("jump to frame " + std::to_string(f));
            // A new compositor has drawn nothing yet, so asking it for a later frame must also
            // bring in what the frames before it leave on the canvas.
            GifCompositor jump(image);
            jump.drawFrame(f);
            EXPECT_TRUE(samePicture(jump.canvas(), reference(name, f)));
            // On the first turn this goes from the last frame back to frame 0, as a loop does when
            // it wraps; the later turns step forward again.
            forwards.drawFrame(f);
            EXPECT_TRUE(samePicture(forwards.canvas(), reference(name, f)));
        }
    }
}

TEST_F(GifPlaybackTest, AnOpaqueFirstFrameSetsTheSharedBackground) {
    auto image = decodeFixture("opaque");
    ASSERT_TRUE(image);
    EXPECT_EQ(GifCompositor::sharedBackground(), (GifCompositor::Rgba{0, 0, 0, 0}));
    // The compositor is gone when this statement ends, so the colour read next has to live outside
    // it.
    GifCompositor(image).drawFrame(0);
    EXPECT_EQ(GifCompositor::sharedBackground(), (GifCompositor::Rgba{0, 255, 255, 255}));
}

TEST_F(GifPlaybackTest, ShortDelaysPlayAtFiftyMillisecondsAndLongPausesDoNotJump) {
    auto image = decodeFixture("delays");
    ASSERT_TRUE(image);
    GifPlayhead playhead(*image);
    EXPECT_EQ(playhead.delays(), (std::vector<double>{50, 60, 100, 50}));
    EXPECT_DOUBLE_EQ(playhead.totalMs(), 260);
    struct Step {
        double dt;
        size_t frame;
    };
    // Cumulative ends: 50, 110, 210, 260.
    const std::vector<Step> steps = {{0.0, 0},  {0.05, 0}, {0.001, 1}, {0.059, 1},
                                     {0.05, 2}, {1.5, 2},  {0.1, 3},   {0.03, 0}};
    for (const Step& s : steps) EXPECT_EQ(playhead.advance(s.dt), s.frame) << "after " << s.dt;
    // The time is a sum of fractions that binary cannot hold exactly, hence the tolerance.
    EXPECT_NEAR(playhead.timeMs(), 30, 1e-6);
}

TEST_F(GifPlaybackTest, TheSpritePlaysFrameByFrameUnderOneTextureKey) {
    const std::string path = (dir_ / "icon_Test.gif").string();
    {
        // The inner block closes the stream, so all the bytes are on disk before the sprite reads
        // them.
        std::ofstream out(path, std::ios::binary);
        const auto bytes = bytesOf(kFixtures + "disposal.gif");
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    zen::RefPtr<InstantGifData> first(InstantGifData::create(path));
    // The same file again: the serial number is what keeps the two texture keys apart.
    zen::RefPtr<InstantGifData> gif(InstantGifData::create(path));
    ASSERT_TRUE(first && gif);
    // Compared with the first sprite and not with a fixed number, so the result does not depend on
    // sprites made earlier.
    EXPECT_EQ(gif->getSerial(), first->getSerial() + 1);
    EXPECT_EQ(gif->getTextureKey(), path + "_instant_" + std::to_string(gif->getSerial()));
    scene_->addChild(gif.get());
    zen::TextureCache* cache = zen::TextureCache::getInstance();
    const zen::TexturePtr texture = cache->getTextureForKey(gif->getTextureKey());
    ASSERT_TRUE(texture);
    EXPECT_EQ(gif->getTexture(), texture);
    EXPECT_TRUE(samePicture(texture->pixels(), reference("disposal", 0)));
    const size_t cached = cache->size();
    for (size_t f = 1; f < 5; ++f) {
        advance(0.1);  // every frame lasts 100 ms
        EXPECT_EQ(gif->getCurrentFrame(), f);
        EXPECT_EQ(gif->getTexture(), texture);
        EXPECT_TRUE(samePicture(texture->pixels(), reference("disposal", f))) << "frame " << f;
    }
    // Playing four more frames added no texture; the pixels were replaced inside the one already
    // there.
    EXPECT_EQ(cache->size(), cached);
    // A stall of the whole game is not played through.
    const double before = gif->getCurrentTimeMs();
    gif->update(2.0f);
    EXPECT_DOUBLE_EQ(gif->getCurrentTimeMs(), before);
    // The scene and the local pointer each hold the sprite, so both must let go.
    gif->removeFromParent();
    gif = nullptr;
    advance(1.0 / 60);  // the autorelease pool lets go of it at the frame's end
    // The sprite is gone, so its key is rebuilt from the first one's serial. The test still holds
    // `texture`, so this checks that the cache dropped the key, not that the texture was
    // destroyed.
    EXPECT_FALSE(cache->getTextureForKey(path + "_instant_" + std::to_string(first->getSerial() + 1)));
}

TEST_F(GifPlaybackTest, FilesThatAreNotUsableGiveNoSprite) {
    const std::string notGif = (dir_ / "icon.png").string();
    // The content starts like a GIF but the name ends in .png. The temporary stream closes at the
    // end of the statement, so the file is complete when it is read.
    std::ofstream(notGif) << "GIF89a";
    const std::string broken = (dir_ / "broken.gif").string();
    std::ofstream(broken) << "GIF89a\x10\x00\x10\x00";
    for (const std::string& path : {notGif, broken, (dir_ / "missing.gif").string()})
        EXPECT_EQ(InstantGifData::create(path), nullptr) << path;
}

// A logical screen and one image descriptor claiming the given sizes, with a tiny payload.
std::vector<uint8_t> craftedGif(uint16_t screenW, uint16_t screenH, uint16_t frameW,
                                uint16_t frameH) {
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    // Writes the low byte first, as GIF stores its numbers: 2000 is 0x07D0 and becomes D0 07.
    auto le = [&](uint16_t v) {
        b.push_back(uint8_t(v & 0xff));
        b.push_back(uint8_t(v >> 8));
    };
    le(screenW);
    le(screenH);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two-colour table
    b.push_back(0x2C);
    le(0);
    le(0);
    le(frameW);
    le(frameH);
    // The payload stays the same whatever sizes are claimed, so a huge frame costs only a few
    // bytes here.
    b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return b;
}

TEST_F(GifPlaybackTest, CraftedSizesAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // The frame bomb has a small 16 by 16 screen but claims 65535 by 65535, over four billion
    // pixels, so the frame's own size has to be checked as well as the screen's. In the zero frame
    // one side of 0 is enough to be refused.
    const std::vector<Case> cases = {
        {"screen too wide", craftedGif(2000, 10, 1, 1), "larger than"},
        {"zero screen", craftedGif(0, 0, 1, 1), "zero-sized"},
        {"zero frame", craftedGif(4, 4, 0, 4), "zero-sized frame"},
        {"frame bomb", craftedGif(16, 16, 65535, 65535), "too large"},
        {"not a gif", {'P', 'N', 'G'}, "not a GIF"},
        // A cut-off extension giflib fails on with a code it has no text for.
        {"unnamed giflib error",
         {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0xf2, 0x06, 0x00, 0xff, 0x00,
          0xff, 0xf8, 0xff, 0xff, 0xff, 0x21, 0x3f, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0xbc, 0x41,
          0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x2c, 0x03, 0x00, 0x00, 0x00, 0x02, 0x33, 0x93,
          0x00, 0x3b},
         "cannot"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(zen::GifDecoder::decode(c.bytes, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
    // A screen of 1024 by 1024 is still accepted, which shows that the refusals above do not come
    // from the way these files are built.
    EXPECT_TRUE(zen::GifDecoder::decode(craftedGif(1024, 1024, 1, 1)));
}

TEST_F(GifPlaybackTest, FramesOutsideTheCanvasAndUnknownColoursAreClippedAndSkipped) {
    auto image = std::make_shared<zen::GifImage>();
    image->width = 4;
    image->height = 4;
    image->globalPalette = {2, 1, {{10, 20, 30}, {200, 100, 50}}};
    zen::GifFrame frame;
    // The rectangle covers columns 2 to 5 and rows 3 to 5 of a 4 by 4 canvas, so only (2,3) and
    // (3,3) lie inside.
    frame.left = 2;
    frame.top = 3;
    frame.width = 4;
    frame.height = 3;
    // Index 1 is red-ish, 9 has no colour; the flag on an unused index keeps the background clear.
    frame.hasControl = true;
    frame.controlFlags = 0x01;
    frame.transparentIndex = 7;
    // Twelve indices for 4 by 3 pixels, row by row: the first lands on (2,3) and the 9 on (3,3).
    frame.indices = {1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    image->frames.push_back(frame);
    zen::GifFrame lying = frame;
    lying.indices.resize(2);  // fewer indices than its rectangle
    image->frames.push_back(lying);
    zen::GifFrame badTable = frame;
    badTable.localPalette = {3, 2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}};  // 3 colours at depth 2
    image->frames.push_back(badTable);

    GifCompositor compositor(image);
    compositor.drawFrame(0);
    const std::vector<uint8_t>& px = compositor.canvas();
    // Four pixels to a row and four bytes to a pixel: (2,3) is pixel 14 and starts at byte 56.
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&px[(y * 4 + x) * 4], &px[(y * 4 + x) * 4 + 4]); };
    EXPECT_EQ(at(2, 3), (std::vector<uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(at(3, 3), (std::vector<uint8_t>{0, 0, 0, 0}));  // colour 9 skipped
    EXPECT_EQ(at(1, 3), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(at(2, 2), (std::vector<uint8_t>{0, 0, 0, 0}));
    // A copy, because `px` refers to the live canvas and would change with the next draw.
    const std::vector<uint8_t> afterFirst = px;
    compositor.drawFrame(1);
    compositor.drawFrame(2);
    // Neither the short index list nor the mismatched colour table changes a pixel.
    EXPECT_EQ(compositor.canvas(), afterFirst);
}

}  // namespace
