// Weak handle to a node: null once the node is destroyed, so late callbacks can tell.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/RefPtr.h"

namespace zen {

// Holds no reference: the node lives or dies by its owners. T needs `lifetime()` returning a
// std::weak_ptr<const void> that expires when the object is destroyed (Node has it). Main
// thread only, like the objects it points to.
//
//     WeakPtr<PauseLayer> self(this);
//     host.ask(..., [self](Answer a) { if (auto* view = self.get()) view->onAnswer(a); });
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) : p_(p) {
        if (p_) life_ = p_->lifetime();
    }
    WeakPtr(const RefPtr<T>& p) : WeakPtr(p.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const WeakPtr<U>& o) : p_(o.p_), life_(o.life_) {}

    // The object, or null once it has been destroyed.
    T* get() const { return life_.expired() ? nullptr : p_; }
    // A strong handle for the length of a call that may remove the object; null when gone.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Only after checking get() or operator bool.
    T* operator->() const { return get(); }

    void reset() {
        p_ = nullptr;
        life_.reset();
    }

private:
    template <class U>
    friend class WeakPtr;

    T* p_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace zen
