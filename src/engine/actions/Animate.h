// Plays a frame animation on a node through its display-frame hook.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace zen {

class Animate : public ActionInterval {
public:
    explicit Animate(RefPtr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

}  // namespace zen
