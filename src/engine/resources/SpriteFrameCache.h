// Sprite frames by name: frames added explicitly, else the picture file of the same name.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/resources/SpriteFrame.h"

namespace zen {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Frame names look like picture paths ("resource/mian_ui_icon_conis.png"). A name nobody added
    // falls back to the picture file found through the search paths (its whole texture), and the
    // frame is kept under the name. Null, with one log line, when neither exists.
    SpriteFramePtr getSpriteFrameByName(const std::string& name);

    // Registers (or replaces) a frame under a name, e.g. the cells of a sheet a layout uses.
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFrames() { frames_.clear(); }
    // Drops every frame cut from `texture`, so a picture reloaded after its texture was removed
    // (a file replaced on disk under the same name) is not shown through a stale frame.
    void removeSpriteFramesFromTexture(const Texture* texture);

private:
    std::unordered_map<std::string, SpriteFramePtr> frames_;
};

}  // namespace zen
