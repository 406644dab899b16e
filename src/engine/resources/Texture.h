// A picture the renderer can draw: where it came from, its size in pixels, and raw pixels when made in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zen {

// Shared through TexturePtr; a renderer keeps a weak handle beside its copy of the pixels, so
// the copy goes as soon as the picture does.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Reads the picture's size from the file (PNG, JPEG and GIF headers directly, anything else
    // through SDL_image); no window is needed. Null when the file is missing or not a picture.
    static std::shared_ptr<Texture> createFromFile(const std::string& fullPath);
    // Told of every file texture made (main thread), e.g. so that a renderer can start decoding
    // the first screen's pictures while the screen is still being built. Empty: nobody is.
    using FileTextureHook = std::function<void(const Texture&)>;
    static void setFileTextureHook(FileTextureHook hook);

    // A picture held as 8-bit RGBA rows (width × height × 4 bytes), e.g. a decoded animation frame.
    // Null when the byte count does not match the size.
    static std::shared_ptr<Texture> createFromPixels(const std::string& key, int width, int height,
                                                     std::vector<uint8_t> rgba);

    // The full path of a file texture, or the key of a pixel texture.
    const std::string& path() const { return path_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

    // Raw pixels: always present for pixel textures, empty for file textures (the renderer loads
    // those from path()).
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Replaces the pixels (and size) in place; the version goes up so a renderer knows to re-upload.
    // Returns false, changing nothing, when the byte count does not match the size.
    bool updatePixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t version() const { return version_; }

    // A process-unique number, handy as a renderer's cache key.
    uint64_t id() const { return id_; }

    // Decodes a file texture to RGBA (or copies a pixel texture's pixels). Empty on failure.
    std::vector<uint8_t> decodeRGBA() const;

    Texture(std::string path, int width, int height, std::vector<uint8_t> rgba);

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

// Reads a picture's pixel size from its first bytes; false when the format is not recognised.
bool readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height);

}  // namespace zen
