// The texture cache: one Texture per picture file or raw key.
#include "engine/resources/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

namespace zen {

// Keeps one shared texture per key in textures_, and in resolved_ the full path that a requested
// name led to. addImage goes from name to path to texture, while raw pictures are stored straight
// under their key. Removal also purges the sprite frame cache, since its frames hold their own
// references and would keep showing the old picture.
TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    // Holders of a texture keep it (shared ownership); the cache only forgets it.
    static const bool hooked =
        (ResetHooks::add("textures", [] { cache.removeAllTextures(); }), true);
    (void)hooked;
    return &cache;
}

std::string TextureCache::fullPathFor(const std::string& name) {
    if (name.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(name);
}

TexturePtr TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // Hits when the name is itself a full path or raw key in the map, which saves the path search.
    if (auto direct = textures_.find(name); direct != textures_.end()) return direct->second;
    std::string path;
    if (auto known = resolved_.find(name); known != resolved_.end()) {
        path = known->second;
    } else {
        path = fullPathFor(name);
        if (path.empty()) {
            logWarn("texture", "picture not found: \"" + name + "\"");
            return nullptr;
        }
        resolved_[name] = path;
    }
    // Two names can lead to one path; the second then shares the texture already loaded.
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;
    auto texture = Texture::createFromFile(path);
    if (texture) textures_[path] = texture;
    return texture;
}

TexturePtr TextureCache::addRawImage(const std::string& key, int width, int height,
                                     std::vector<uint8_t> rgba) {
    auto found = textures_.find(key);
    // Only a pixel texture is updated in place; a file texture under this key is replaced in the
    // map by a new object.
    if (found != textures_.end() && found->second->hasPixels()) {
        if (!found->second->updatePixels(width, height, std::move(rgba))) return nullptr;
        return found->second;
    }
    auto texture = Texture::createFromPixels(key, width, height, std::move(rgba));
    if (texture) textures_[key] = texture;
    return texture;
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    if (auto known = resolved_.find(key); known != resolved_.end()) {
        found = textures_.find(known->second);
        if (found != textures_.end()) return found->second;
    }
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto forget = [this](const std::string& k) {
        auto found = textures_.find(k);
        if (found == textures_.end()) return;
        // Frames go first, while the map entry still keeps the pointer valid.
        SpriteFrameCache::getInstance()->removeSpriteFramesFromTexture(found->second.get());
        textures_.erase(found);
    };
    forget(key);
    // For a name such as a.png resolved to /res/a.png, the first forget finds nothing and this one
    // drops the texture.
    if (auto known = resolved_.find(key); known != resolved_.end()) {
        forget(known->second);
        resolved_.erase(known);
    }
}

void TextureCache::removeAllTextures() {
    for (const auto& [key, texture] : textures_)
        SpriteFrameCache::getInstance()->removeSpriteFramesFromTexture(texture.get());
    textures_.clear();
    resolved_.clear();
}

}  // namespace zen
