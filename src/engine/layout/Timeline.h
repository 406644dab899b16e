// Plays the named keyframe animations of a loaded layout on its nodes, on the virtual clock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/TimelineDesc.h"

namespace zen {

// A timeline drives its layout through a per-frame update scheduled on the layout's root, so it
// advances only while that root is in the running scene. It keeps the root and every animated
// node alive for as long as it lives, and unschedules itself when it dies.
//
// An animation moves only the nodes whose tracks have a keyframe inside its frame range; a node
// the animation does not key keeps whatever the game set on it.
class Timeline : public Ref {
public:
    using Callback = std::function<void()>;

    // Track node names resolve to the first node of that name in a pre-order walk from `root`
    // (the root included); a name with no node leaves its track idle.
    static RefPtr<Timeline> create(TimelineDesc desc, Node* root);
    ~Timeline() override;

    // Hooks the timeline to the root's updates; nothing moves until an animation is played.
    // Safe to call again; play() starts it as well.
    void start();

    // Shows the animation's first frame at once and plays it from there. False (and a warning)
    // for an unknown name, leaving the current state as it is.
    bool play(const std::string& name, bool loop);
    // Holds the current frame; resume() goes on from it.
    void pause();
    void resume();
    // True while an animation is advancing (not paused, not finished).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }

    // Called each time the named animation reaches its end frame: once for a single play, at
    // every loop end for a looping one. Setting it again replaces it; an empty function clears.
    void setAnimationEndCallback(const std::string& name, Callback fn);
    // Called each time any animation reaches its end frame, after its own end callback.
    void setLastFrameCallFunc(Callback fn);

    bool hasAnimation(const std::string& name) const { return desc_.animation(name) != nullptr; }
    // The animation played last ("" before the first play) and the frame it is on.
    const std::string& getCurrentAnimation() const { return current_; }
    double getCurrentFrame() const { return frame_; }

    // Moves the playing animation on by dt seconds. The root's update calls this; tests of the
    // timeline alone may call it directly.
    void advance(float dt);

    const TimelineDesc& getDesc() const { return desc_; }
    Node* getRoot() const { return root_.get(); }

private:
    Timeline(TimelineDesc desc, Node* root);

    void applyFrame(double frame);
    // Runs the end callbacks; false when they played, paused or dropped the animation.
    bool announceEnd();
    std::string scheduleKey() const;

    TimelineDesc desc_;
    RefPtr<Node> root_;
    std::vector<RefPtr<Node>> targets_;       // one per track, null when its name is not found
    std::map<std::string, std::vector<size_t>> tracksByAnimation_;

    std::map<std::string, Callback> endCallbacks_;
    Callback lastFrameCallback_;

    std::string current_;
    const TimelineAnimation* animation_ = nullptr;
    double frame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    // Bumped by every play(), so a callback that restarts the timeline ends the old pass.
    unsigned generation_ = 0;
};

}  // namespace zen
