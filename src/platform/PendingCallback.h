// One slot that keeps the caller's callback until the host answers.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "platform/CallbackOwner.h"

namespace Orvane {

// Holds at most one callback: filling replaces (and drops) the previous one, resolving calls it
// once and empties the slot. Main thread only; the native entry points hand their answers over
// before they reach a slot.
template <class... Args>
class PendingCallback {
public:
    using Callback = std::function<void(Args...)>;

    explicit PendingCallback(std::string name) : name_(std::move(name)) {}

    void fill(Callback callback, CallbackOwner owner = {}) {
        callback_ = std::move(callback);
        owner_ = std::move(owner);
    }
    bool isEmpty() const { return !callback_; }
    void clear() { fill(nullptr); }

    // Empties the slot before calling, so a callback that makes a new request of the same kind
    // keeps the new callback. Returns whether a callback ran.
    bool resolve(Args... args) {
        if (!callback_) return false;
        Callback callback = std::move(callback_);
        const CallbackOwner owner = std::move(owner_);
        callback_ = nullptr;
        owner_ = {};
        if (owner.isGone()) {
            zen::logDebug("host", name_ + " answered after its owner closed; dropped");
            return false;
        }
        callback(std::forward<Args>(args)...);
        return true;
    }

private:
    std::string name_;
    Callback callback_;
    CallbackOwner owner_;
};

}  // namespace Orvane
