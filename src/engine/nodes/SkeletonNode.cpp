// Skeleton files, track playback and completion events.
#include "engine/nodes/SkeletonNode.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace zen {
namespace {

// Turns a JSON and atlas pair into shared animation data, then plays that data on numbered tracks
// and draws one frame per node. Loading resolves the atlas first, so that the JSON's frames can be
// matched to regions by name, and keeps successful results in a process-wide cache. A node holds a
// shared reference to the data while its tracks hold raw pointers into it, so the data must
// outlive the tracks. Stepping moves track times and then reports completed animations; drawing
// turns a track's time into a frame and emits a single quad.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Blank input returns early, which keeps npos out of the substr arithmetic. Having '\r' in the set
// lets files with CRLF line ends parse the same way.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Atlas lines: "name = picture [x y w h]".
bool parseAtlas(const std::string& atlas, const std::string& dir,
                std::map<std::string, SpriteFramePtr>& regions, std::string& error) {
    std::istringstream in(atlas);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so errors give the real line in the
        // file.
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = "atlas line " + std::to_string(number) + " has no '='";
            return false;
        }
        std::string name = trim(line.substr(0, eq));
        // Stream extraction ends the picture at whitespace, so a region name may contain spaces
        // but a picture name may not: "hero run = a.png 0 0 32 48" gives "hero run", "a.png" and a
        // 32x48 rect.
        std::istringstream rest(line.substr(eq + 1));
        std::string picture;
        rest >> picture;
        if (name.empty() || picture.empty()) {
            error = "atlas line " + std::to_string(number) + " needs a name and a picture";
            return false;
        }
        auto texture = TextureCache::getInstance()->addImage(dir + picture);
        if (!texture) {
            // The name is still registered, because parse refuses the whole skeleton when a frame
            // uses a region it cannot find.
            regions[name] = nullptr;  // logged by the cache; the frame shows nothing
            continue;
        }
        float x, y, w, h;
        // All four numbers must be readable; with fewer, the region is the whole picture. A
        // repeated region name replaces the earlier one.
        if (rest >> x >> y >> w >> h) {
            regions[name] = SpriteFrame::create(texture, Rect(x, y, w, h));
        } else {
            regions[name] = SpriteFrame::create(texture);
        }
    }
    return true;
}

// The map holds strong references, so data stays loaded after the last node using it is gone.
std::map<std::string, std::shared_ptr<const SkeletonData>>& dataCache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

}  // namespace

// All or nothing: the first problem fills `error` and gives null, so no half-built skeleton
// reaches a node. `error` means something only when the result is null.
std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& json,
                                                        const std::string& atlas,
                                                        const std::string& atlasDir,
                                                        std::string& error) {
    std::map<std::string, SpriteFramePtr> regions;
    if (!parseAtlas(atlas, atlasDir, regions, error)) return nullptr;
    // The false turns exceptions off: malformed text comes back as a discarded value and takes the
    // same error path as a wrong structure.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("animations") ||
        !doc["animations"].is_object()) {
        error = "skeleton needs an \"animations\" object";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    for (const auto& [name, body] : doc["animations"].items()) {
        if (!body.is_object() || !body.contains("frames") || !body["frames"].is_array()) {
            error = "animation \"" + name + "\" needs a \"frames\" list";
            return nullptr;
        }
        SkeletonAnimation animation;
        animation.name = name;
        for (const auto& f : body["frames"]) {
            if (!f.is_object() || !f.contains("region") || !f["region"].is_string()) {
                error = "a frame of \"" + name + "\" has no region";
                return nullptr;
            }
            SkeletonAnimation::Frame frame;
            std::string region = f["region"].get<std::string>();
            // Checked while loading, so a misspelt region fails here and not as a blank frame
            // during play.
            auto found = regions.find(region);
            if (found == regions.end()) {
                error = "animation \"" + name + "\" uses unknown region \"" + region + "\"";
                return nullptr;
            }
            frame.frame = found->second;
            double duration = f.value("duration", 0.0);
            // Anything not finite and positive becomes zero, so the running total never shrinks.
            // frameIndexAt passes over zero-length frames in front of a longer one: with durations
            // 0.1, 0 and 0.2, time 0.1 selects index 2.
            frame.duration = std::isfinite(duration) && duration > 0 ? float(duration) : 0.0f;
            frame.offset = Vec2(f.value("x", 0.0f), f.value("y", 0.0f));
            animation.duration += frame.duration;
            animation.frames.push_back(frame);
        }
        data->animations[name] = std::move(animation);
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile,
                                                       const std::string& atlasFile) {
    // Built from the names as passed in, not the resolved paths, so a hit needs no file lookup but
    // two spellings of one file get separate entries.
    std::string key = jsonFile + "|" + atlasFile;
    if (auto found = dataCache().find(key); found != dataCache().end()) return found->second;
    auto* files = FileUtils::getInstance();
    std::string jsonPath = files->fullPathForFilename(jsonFile);
    std::string atlasPath = files->fullPathForFilename(atlasFile);
    // When both files are missing, the log names the JSON one.
    if (jsonPath.empty() || atlasPath.empty()) {
        logWarn("skeleton", "missing \"" + (jsonPath.empty() ? jsonFile : atlasFile) + "\"");
        return nullptr;
    }
    std::string error;
    auto data = parse(files->getStringFromFile(jsonPath), files->getStringFromFile(atlasPath),
                      folderOf(atlasPath), error);
    if (!data) {
        logWarn("skeleton", "cannot use \"" + jsonFile + "\": " + error);
        return nullptr;
    }
    // Only successes are stored, so a failed pair is read and logged again on the next call.
    dataCache()[key] = data;
    return data;
}

SkeletonNode::SkeletonNode() = default;

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale) {
    return createWithData(SkeletonData::load(jsonFile, atlasFile), scale);
}

// Null data is accepted: hasAnimation is then false for every name, no track can start and
// currentFrame stays null.
SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, float scale) {
    SkeletonNode* node = createNode<SkeletonNode>();
    if (!node) return nullptr;
    node->data_ = std::move(data);
    node->scale_ = scale;
    return node;
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
    return data_ && data_->animations.count(name) != 0;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!hasAnimation(name)) {
        logWarn("skeleton", "no animation \"" + name + "\"");
        return false;
    }
    // Replaces the whole track, so setting the animation already playing restarts it. The pointer
    // stays good because data_ keeps the const map alive.
    tracks_[track] = Track{&data_->animations.at(name), loop, 0, false};
    return true;
}

void SkeletonNode::clearTrack(int track) { tracks_.erase(track); }
void SkeletonNode::clearTracks() { tracks_.clear(); }

// A finished one-shot animation stays on its track, so its name is returned until the track is
// cleared or replaced.
std::string SkeletonNode::getAnimationName(int track) const {
    auto found = tracks_.find(track);
    return found == tracks_.end() ? std::string() : found->second.animation->name;
}

// The factories do not schedule updates, so this call is what gets the tracks moving.
void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// A frame covers its start time but not its end: with durations 0.1 and 0.2, time 0.1 gives index
// 1. Times at or past the end give the last frame, which is how a finished animation holds its
// final picture. An empty animation gives 0, which is no usable index, so callers must rule that
// out first.
size_t SkeletonNode::frameIndexAt(const SkeletonAnimation& animation, float time) {
    float end = 0;
    for (size_t i = 0; i < animation.frames.size(); ++i) {
        end += animation.frames[i].duration;
        if (time < end) return i;
    }
    return animation.frames.empty() ? 0 : animation.frames.size() - 1;
}

void SkeletonNode::update(float dt) {
    dt *= timeScale_;
    // A time scale of zero stops here, so paused nodes report no completions, not even for
    // zero-length animations.
    if (dt <= 0) return;
    // Names are copied, so the events do not depend on tracks that a listener may replace.
    std::vector<std::pair<int, std::string>> completed;
    for (auto& [index, track] : tracks_) {
        const SkeletonAnimation& animation = *track.animation;
        if (track.completed && !track.loop) continue;
        track.time += dt;
        if (animation.duration <= 0) {
            // Nothing to wait for: complete once (a looping one would complete every frame).
            if (!track.completed) completed.emplace_back(index, animation.name);
            track.completed = true;
            continue;
        }
        if (track.loop) {
            // Subtracting keeps the overshoot, and a long step reports every loop it passed:
            // duration 0.5, time 0.4 and a step of 0.8 give 1.2, then 0.7, then 0.2, with two
            // completions.
            while (track.time >= animation.duration) {
                track.time -= animation.duration;
                completed.emplace_back(index, animation.name);
            }
        } else if (track.time >= animation.duration) {
            // Pinned to the end so that frameIndexAt keeps choosing the last frame.
            track.time = animation.duration;
            track.completed = true;
            completed.emplace_back(index, animation.name);
        }
    }
    if (!onComplete_ || completed.empty()) return;
    // Listeners may change tracks, so they run after the tracks have been stepped.
    // The node stays alive to the end of the frame even if a listener removes it: the pool
    // holds it until it drains.
    autorelease();
    // A listener may call setCompleteListener; the copy keeps the running function alive, and the
    // remaining events of this step still go to it.
    auto listener = onComplete_;
    for (const auto& [index, name] : completed) listener(index, name);
}

const SkeletonAnimation::Frame* SkeletonNode::currentFrame() const {
    // The map is ordered by track number, so going backwards tries the highest first. Animations
    // without frames let a lower track show, but a frame whose picture is missing still wins and
    // draws nothing.
    for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
        const SkeletonAnimation& animation = *it->second.animation;
        if (animation.frames.empty()) continue;
        return &animation.frames[frameIndexAt(animation, it->second.time)];
    }
    return nullptr;
}

void SkeletonNode::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    const SkeletonAnimation::Frame* frame = currentFrame();
    if (!frame || !frame->frame || !frame->frame->texture()) return;
    const Size size = frame->frame->rect().size * scale_;
    QuadDraw quad;
    quad.texture = frame->frame->texture().get();
    quad.sourceRect = frame->frame->rect();
    quad.world = world;
    quad.contentSize = getContentSize();
    // Frames are centred on the node's origin (its anchor point in points, for a sized node).
    Vec2 centre = getAnchorPointInPoints() + frame->offset * scale_;
    // Converts the centre to a corner: centre (50, 40) with size 20x10 gives a rect starting at
    // (40, 35).
    quad.destRect = Rect(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width,
                         size.height);
    quad.tint = state.tint();
    ctx.drawQuad(quad);
}

}  // namespace zen
