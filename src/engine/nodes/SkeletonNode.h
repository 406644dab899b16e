// Frame-based skeletal animations (our .json + .atlas format, see README.md) played on tracks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/SpriteFrame.h"

namespace zen {

struct SkeletonAnimation {
    struct Frame {
        SpriteFramePtr frame;  // null when its region is missing: the frame shows nothing
        float duration = 0;
        Vec2 offset;
    };
    std::string name;
    std::vector<Frame> frames;
    float duration = 0;
};

// The animations of one .json + .atlas pair, shared by every node made from them.
struct SkeletonData {
    std::map<std::string, SkeletonAnimation> animations;

    // Null (with one log line) when either file is missing or malformed.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile,
                                                    const std::string& atlasFile);
    // Parses already-read texts; regions' pictures are looked up relative to `atlasDir`.
    static std::shared_ptr<const SkeletonData> parse(const std::string& json,
                                                     const std::string& atlas,
                                                     const std::string& atlasDir,
                                                     std::string& error);
};

class SkeletonNode : public Node {
public:
    // Files that cannot be read give a node that draws nothing and plays nothing (one log line),
    // so a missing animation never takes the screen down with it.
    static SkeletonNode* createWithJsonFile(const std::string& jsonFile,
                                            const std::string& atlasFile, float scale = 1.0f);
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, float scale = 1.0f);

    bool hasAnimation(const std::string& name) const;
    // Starts `name` on a track from its first frame. Unknown names log and change nothing.
    bool setAnimation(int track, const std::string& name, bool loop);
    void clearTrack(int track);
    void clearTracks();
    // The animation on a track ("" when none).
    std::string getAnimationName(int track) const;

    // Called each time an animation reaches its end — at every loop for looping ones — with the
    // track and the animation's name. It may set animations itself.
    using CompleteListener = std::function<void(int track, const std::string& animation)>;
    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    float getSkeletonScale() const { return scale_; }

    // The frame on show: from the highest track that has an animation. Null when none.
    const SkeletonAnimation::Frame* currentFrame() const;

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    SkeletonNode();

private:
    struct Track {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float time = 0;
        bool completed = false;
    };
    static size_t frameIndexAt(const SkeletonAnimation& animation, float time);

    std::shared_ptr<const SkeletonData> data_;
    float scale_ = 1;
    float timeScale_ = 1;
    std::map<int, Track> tracks_;
    CompleteListener onComplete_;
};

}  // namespace zen
