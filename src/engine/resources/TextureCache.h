// Pictures by path, each file loaded once; raw RGBA pictures stored under a key of their own.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resources/Texture.h"

namespace zen {

class TextureCache {
public:
    static TextureCache* getInstance();

    // A picture by file name (searched through the file utilities' search paths; absolute paths as
    // they are). Loaded on first use, then shared. Null (and one log line) when it cannot be found.
    TexturePtr addImage(const std::string& name);

    // Stores RGBA pixels under `key`. A pixel texture already under that key is updated in place
    // (same object, higher version), so one animated picture never piles up textures.
    TexturePtr addRawImage(const std::string& key, int width, int height,
                           std::vector<uint8_t> rgba);

    // What is stored under a key (a full path or a raw key), without loading anything.
    TexturePtr getTextureForKey(const std::string& key) const;

    // Forgets a picture (by the name it was asked for, its full path or its raw key) and the
    // frames cut from it, so the next addImage reads the file again: the way to pick up a file
    // that was replaced on disk under the same name. Sprites already showing it keep the old one.
    void removeTextureForKey(const std::string& key);
    // Forgets every picture, and every cached frame cut from one of them.
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Where a named asset file lives: a full path, or empty when it is missing.
    static std::string fullPathFor(const std::string& name);

private:
    std::unordered_map<std::string, TexturePtr> textures_;
    // Names that resolved to a path, so a hot look-up does not search the disk again.
    std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace zen
