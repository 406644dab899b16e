// Base of every action: something that changes a node over time (or at once).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace zen {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Time comparisons forgive this much rounding, so that n steps of d seconds end at n × d.
    static constexpr double kTimeEpsilon = 1e-6;

    // Binds the action to its node and takes the node's current state as the starting point.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the action may be started again later.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state for progress t (0 = start, 1 = end). Easings may pass t outside 0–1.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // A fresh, unstarted copy (same tag).
    virtual RefPtr<Action> clone() const = 0;
    // Seconds; 0 for instant actions. Repeat-forever reports its inner duration.
    virtual float getDuration() const { return 0; }
    // True for RepeatForever and anything else that never ends by itself.
    virtual bool isInfinite() const { return false; }

    Node* getTarget() const { return target_; }
    // The node last bound by startWithTarget (kept after stop, for composites that restart parts).
    Node* getOriginalTarget() const { return originalTarget_; }
    bool isRunning() const { return target_ != nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Copies the tag; used by clone().
    template <class T>
    RefPtr<Action> withTag(RefPtr<T> copy) const {
        copy->setTag(tag_);
        return copy;
    }

private:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

using ActionPtr = RefPtr<Action>;

}  // namespace zen
