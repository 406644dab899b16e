// Decodes a whole GIF held in memory into plain frames with giflib, refusing files too big to hold.
#include "engine/resources/GifDecoder.h"

#include <gif_lib.h>

#include <cstring>

namespace zen {
namespace {

// Checks a GIF's block structure against size limits, then decodes it with giflib and copies the
// result into plain structs. The limits come first because giflib allocates from the sizes the
// file declares. The bytes are then fed to giflib through a small in-memory reader, and pixels,
// palettes and control data are copied out before giflib's own memory is released. Frames are not
// combined: each keeps its own position, indices and control values. Failure gives an empty result
// and, when asked for, a reason.
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr size_t kHeaderSize = 6;
constexpr size_t kScreenDescriptorSize = 7;
// Four 16-bit values (left, top, width, height) and a flags byte; the separator before them is not
// counted.
constexpr size_t kImageDescriptorSize = 9;
// One flags byte, two delay bytes and the transparent index, which are the four bytes readControl
// reads.
constexpr int kGraphicControlMinBytes = 4;

// Borrows the caller's bytes, so they and this struct must last until giflib is closed. `at` never
// passes `size`, which keeps the remaining count from wrapping.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (wanted <= 0) return 0;
    const size_t left = reader->size - reader->at;
    // Near the end of the data this gives fewer bytes than asked for, which is how giflib learns
    // that the input has run out.
    const size_t n = std::min(left, static_cast<size_t>(wanted));
    std::memcpy(out, reader->data + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// Low byte first: 0x40 0x01 gives 320. The caller must make sure that both bytes exist.
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The top bit says a table is present, and the low three bits, n, give 2^(n+1) entries of three
// bytes: 0x80 means 6 bytes and 0x87 means 768.
size_t colorTableBytes(uint8_t packedFlags) {
    return (packedFlags & 0x80) ? 3u * (2u << (packedFlags & 0x07)) : 0u;
}

// Steps over a chain of data sub-blocks; false when the file ends inside it.
bool skipSubBlocks(const std::vector<uint8_t>& b, size_t& at) {
    while (at < b.size()) {
        const uint8_t length = b[at++];
        if (length == 0) return true;
        // This may move past the end of the data; the loop condition catches it before another
        // byte is read.
        at += length;
    }
    return false;
}

// giflib has no text for some codes (it answers null), and some failures leave no code at all.
std::string errorText(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "giflib error " + std::to_string(code);
}

// Returning false lets a check report and leave in one statement. `error` may be null.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Walks the blocks as they are laid out and checks what giflib would allocate for them. A file
// cut short is left for giflib to judge: whole frames before the cut still count.
bool withinLimits(const std::vector<uint8_t>& b, std::string* error) {
    // The size test comes first: it makes the signature, the screen size and the flags at b[10]
    // readable without further checks.
    if (b.size() < kHeaderSize + kScreenDescriptorSize ||
        (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0))
        return fail(error, "not a GIF");
    const int screenW = le16(b, 6);
    const int screenH = le16(b, 8);
    if (screenW == 0 || screenH == 0) return fail(error, "zero-sized logical screen");
    if (screenW > GifDecoder::kMaxScreenSide || screenH > GifDecoder::kMaxScreenSide)
        return fail(error, "logical screen " + std::to_string(screenW) + "x" +
                               std::to_string(screenH) + " is larger than " +
                               std::to_string(GifDecoder::kMaxScreenSide) + " a side");
    size_t at = kHeaderSize + kScreenDescriptorSize + colorTableBytes(b[10]);
    size_t frames = 0;
    int64_t total = 0;
    while (at < b.size()) {
        const uint8_t block = b[at++];
        if (block == kTrailer) break;
        if (block == kExtensionIntroducer) {
            ++at;  // the label
            // Extensions of every kind share this sub-block layout, so they are stepped over
            // without looking at the label.
            if (!skipSubBlocks(b, at)) break;
            continue;
        }
        if (block != kImageSeparator) break;  // giflib reports what is wrong there
        if (at + kImageDescriptorSize > b.size()) break;
        // 64-bit, because 65535 x 65535 does not fit in 32 bits.
        const int64_t w = le16(b, at + 4);
        const int64_t h = le16(b, at + 6);
        const uint8_t flags = b[at + 8];
        at += kImageDescriptorSize;
        if (w == 0 || h == 0) return fail(error, "zero-sized frame");
        if (w * h > GifDecoder::kMaxFramePixels) return fail(error, "frame too large");
        // Added up because many frames can pass the single-frame limit and still be too much
        // together. Checking after each frame also keeps the sum small.
        total += w * h;
        if (total > GifDecoder::kMaxTotalPixels) return fail(error, "frames too large in total");
        if (++frames > GifDecoder::kMaxFrames) return fail(error, "too many frames");
        at += colorTableBytes(flags) + 1;  // the table and the LZW code size
        if (!skipSubBlocks(b, at)) break;
    }
    return true;
}

GifPalette paletteOf(const ColorMapObject* map) {
    GifPalette palette;
    // A missing colour table gives a palette without colours.
    if (!map || !map->Colors || map->ColorCount <= 0) return palette;
    palette.colorCount = map->ColorCount;
    palette.bitsPerPixel = map->BitsPerPixel;
    palette.colors.reserve(static_cast<size_t>(map->ColorCount));
    for (int i = 0; i < map->ColorCount; ++i)
        palette.colors.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return palette;
}

// The first usable graphic control block wins; without one, the frame keeps its default values.
// The delay is stored low byte first, so 0x0A 0x00 is 10 centiseconds, a tenth of a second.
void readControl(const SavedImage& saved, GifFrame& frame) {
    for (int i = 0; i < saved.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = saved.ExtensionBlocks[i];
        if (block.Function != GRAPHICS_EXT_FUNC_CODE || block.ByteCount < kGraphicControlMinBytes ||
            !block.Bytes)
            continue;
        frame.hasControl = true;
        frame.controlFlags = block.Bytes[0];
        frame.delayCentiseconds = static_cast<uint16_t>(block.Bytes[1] | (block.Bytes[2] << 8));
        frame.transparentIndex = block.Bytes[3];
        return;
    }
}

}  // namespace

std::optional<GifImage> GifDecoder::decode(const std::vector<uint8_t>& bytes, std::string* error) {
    if (!withinLimits(bytes, error)) return std::nullopt;
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, readFromMemory, &code);
    if (!gif) {
        fail(error, "cannot open: " + errorText(code));
        return std::nullopt;
    }
    // Stays empty on failure. From here on there is no early return, so every path reaches the
    // close call below.
    std::optional<GifImage> image;
    if (DGifSlurp(gif) != GIF_OK) {
        fail(error, "cannot decode: " + errorText(gif->Error));
    } else if (gif->ImageCount <= 0 || !gif->SavedImages) {
        fail(error, "no frame");
    } else {
        image.emplace();
        image->width = gif->SWidth;
        image->height = gif->SHeight;
        image->globalPalette = paletteOf(gif->SColorMap);
        image->backgroundIndex = gif->SBackGroundColor;
        image->frames.reserve(static_cast<size_t>(gif->ImageCount));
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& saved = gif->SavedImages[i];
            GifFrame frame;
            frame.left = saved.ImageDesc.Left;
            frame.top = saved.ImageDesc.Top;
            frame.width = saved.ImageDesc.Width;
            frame.height = saved.ImageDesc.Height;
            // Both sides are widened before multiplying, so the product is not computed as int.
            const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
            // Either way `indices` gets one entry per pixel of the frame; without raster data they
            // are all index 0.
            if (saved.RasterBits && count > 0)
                frame.indices.assign(saved.RasterBits, saved.RasterBits + count);
            else
                frame.indices.assign(count, 0);
            frame.localPalette = paletteOf(saved.ImageDesc.ColorMap);
            readControl(saved, frame);
            image->frames.push_back(std::move(frame));
        }
    }
    int closeCode = 0;
    // Frees the saved images and colour maps, so it must come after everything has been copied.
    // Its result does not affect the decoded image.
    DGifCloseFile(gif, &closeCode);
    return image;
}

}  // namespace zen
