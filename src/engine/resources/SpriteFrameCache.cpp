// The sprite frame cache: explicit frames first, picture files second.
#include "engine/resources/SpriteFrameCache.h"

#include "engine/base/ResetHooks.h"
#include "engine/resources/TextureCache.h"

namespace zen {

// Maps names to shared sprite frames in one process-wide cache. A lookup tries the map first, then
// asks the texture cache for a picture and keeps a whole-texture frame under that name. The first
// getInstance call also registers a reset hook that empties the map.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    static const bool hooked =
        (ResetHooks::add("sprite-frames", [] { cache.removeSpriteFrames(); }), true);
    (void)hooked;
    return &cache;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto found = frames_.find(name); found != frames_.end()) return found->second;
    auto texture = TextureCache::getInstance()->addImage(name);  // logs when missing
    auto frame = SpriteFrame::create(texture);
    // A failed load is not stored, so a later call with the same name tries again.
    if (frame) frames_[name] = frame;
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromTexture(const Texture* texture) {
    if (!texture) return;
    std::erase_if(frames_, [texture](const auto& entry) {
        return entry.second && entry.second->texture().get() == texture;
    });
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frames_[name] = std::move(frame);
}

}  // namespace zen
