// Picture sizes from file headers, raw RGBA pictures and on-demand decoding.
#include "engine/resources/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/base/Log.h"

namespace zen {
namespace {

// Makes textures from picture files, learning only their size, or from RGBA bytes held in memory.
// For a file, the first 64 KiB go through the header parsers; if those fail and more of the file
// remains, the whole of it is read and tried again, and SDL_image is the last resort. A file
// texture holds no pixels, so decodeRGBA opens its path anew on each call. Each texture takes its
// id from this shared counter when constructed and keeps it through later pixel updates, which
// raise only its version.
std::atomic<uint64_t> nextTextureId{1};

// Does no bounds check: the caller must know that at + 3 lies inside the buffer, as pngSize does
// by asking for 24 bytes first.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           uint32_t(b[at + 3]);
}
uint32_t be16(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 8) | uint32_t(b[at + 1]);
}

bool pngSize(const std::vector<uint8_t>& b, int& w, int& h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return false;
    // IHDR has to be the first chunk: its length fills bytes 8 to 11 and its type 12 to 15, which
    // puts width and height at 16 and 20.
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    w = int(be32(b, 16));
    h = int(be32(b, 20));
    // A stored size too big for an int comes out negative and is refused here along with zero.
    return w > 0 && h > 0;
}

bool jpegSize(const std::vector<uint8_t>& b, int& w, int& h) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t at = 2;
    // Four bytes are the two of the marker plus the two of the length that follows it.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a length
            continue;
        }
        uint32_t length = be16(b, at + 2);
        // C4, C8 and CC fall inside the range of frame headers but are not ones, so they are
        // skipped by length like other segments.
        bool isFrameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                             marker != 0xC8 && marker != 0xCC;
        if (isFrameHeader) {
            // Past marker and length comes one precision byte, then height at +5 and width at +7,
            // so the last byte needed is at + 8.
            if (at + 9 > b.size()) return false;
            h = int(be16(b, at + 5));
            w = int(be16(b, at + 7));
            return w > 0 && h > 0;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20. A jump past the bytes loaded ends the loop, and the false result makes
        // createFromFile retry with the whole file.
        at += 2 + length;
    }
    return false;
}

bool gifSize(const std::vector<uint8_t>& b, int& w, int& h) {
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F') return false;
    // GIF stores the low byte first: 0x40 0x01 gives 320.
    w = int(b[6] | (b[7] << 8));
    h = int(b[8] | (b[9] << 8));
    return w > 0 && h > 0;
}

// At most `limit` bytes from the start of the file; `whole` says whether that was all of it.
bool readFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool& whole) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    constexpr size_t kChunk = 64 * 1024;
    while (out.size() < limit) {
        const size_t at = out.size();
        out.resize(at + std::min(kChunk, limit - at));
        in.read(reinterpret_cast<char*>(out.data() + at), std::streamsize(out.size() - at));
        // Cuts the buffer back to what was really read, since the last chunk is usually short.
        out.resize(at + size_t(in.gcount()));
        if (!in) break;
    }
    // A file of exactly `limit` bytes leaves the loop before end of file is noticed, so one more
    // byte is peeked for.
    whole = in.eof() || in.peek() == std::ifstream::traits_type::eof();
    return !in.bad();
}

// The size sits in the first bytes of a PNG or GIF and, after the metadata, of a JPEG: a
// screen names dozens of pictures and should not read them all just to learn their sizes.
constexpr size_t kHeaderBytes = 64 * 1024;

std::vector<uint8_t> surfaceToRGBA(SDL_Surface* surface) {
    std::vector<uint8_t> out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    out.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        // Rows are copied one by one because the surface's pitch may exceed width × 4, while the
        // result is tightly packed.
        std::copy(row, row + size_t(rgba->w) * 4, out.begin() + size_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

bool readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    // Each parser checks its own signature first. Width and height may have been written even when
    // the result is false.
    return pngSize(bytes, width, height) || jpegSize(bytes, width, height) ||
           gifSize(bytes, width, height);
}

Texture::Texture(std::string path, int width, int height, std::vector<uint8_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), pixels_(std::move(rgba)),
      id_(nextTextureId++) {}

namespace {
Texture::FileTextureHook& fileTextureHook() {
    static Texture::FileTextureHook hook;
    return hook;
}
}  // namespace

void Texture::setFileTextureHook(FileTextureHook hook) { fileTextureHook() = std::move(hook); }

std::shared_ptr<Texture> Texture::createFromFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (fullPath.empty() || !readFile(fullPath, bytes, kHeaderBytes, whole)) {
        logWarn("texture", "cannot read picture \"" + fullPath + "\"");
        return nullptr;
    }
    int w = 0, h = 0;
    bool sized = readImageSize(bytes, w, h);
    if (!sized && !whole) {
        if (!readFile(fullPath, bytes, std::numeric_limits<size_t>::max(), whole)) {
            logWarn("texture", "cannot read picture \"" + fullPath + "\"");
            return nullptr;
        }
        sized = readImageSize(bytes, w, h);
    }
    if (!sized) {
        // Less common formats: let SDL_image decode it once to learn the size.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        // The 1 hands `rw` to SDL_image, which closes it on success and failure alike.
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            logWarn("texture", "not a picture: \"" + fullPath + "\"");
            return nullptr;
        }
        w = surface->w;
        h = surface->h;
        SDL_FreeSurface(surface);
    }
    auto texture = std::make_shared<Texture>(fullPath, w, h, std::vector<uint8_t>{});
    if (const FileTextureHook& hook = fileTextureHook()) hook(*texture);
    return texture;
}

std::shared_ptr<Texture> Texture::createFromPixels(const std::string& key, int width, int height,
                                                   std::vector<uint8_t> rgba) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int; a 2x3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logWarn("texture", "pixel size does not match " + std::to_string(width) + "x" +
                               std::to_string(height) + " for \"" + key + "\"");
        return nullptr;
    }
    return std::make_shared<Texture>(key, width, height, std::move(rgba));
}

bool Texture::updatePixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logWarn("texture", "ignored a pixel update of the wrong size for \"" + path_ + "\"");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

std::vector<uint8_t> Texture::decodeRGBA() const {
    if (hasPixels()) return pixels_;
    SDL_Surface* surface = IMG_Load(path_.c_str());
    if (!surface) {
        logWarn("texture", "cannot decode \"" + path_ + "\": " + IMG_GetError());
        return {};
    }
    auto out = surfaceToRGBA(surface);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace zen
