// What a pending callback belongs to: nothing, or an object whose end cancels the callback.
#pragma once

#include <memory>

namespace Orvane {

// A view passes its lifetime handle (e.g. Node::lifetime()); an answer that arrives after the
// view closed is dropped instead of touching it. No owner means the callback always runs.
class CallbackOwner {
public:
    CallbackOwner() = default;
    template <class T>
    CallbackOwner(const std::weak_ptr<T>& owner) : owner_(owner), bound_(true) {}
    template <class T>
    CallbackOwner(const std::shared_ptr<T>& owner) : owner_(owner), bound_(true) {}

    bool isGone() const { return bound_ && owner_.expired(); }

private:
    std::weak_ptr<const void> owner_;
    bool bound_ = false;
};

}  // namespace Orvane
