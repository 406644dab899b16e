// Runs a callback at a frame boundary, so what it throws costs one log line and not the frame.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Log.h"

namespace zen {

// Calls fn(); when it throws, logs "<what> threw, carrying on: <reason>" under `tag` and returns
// false. `what` is text, or a function giving it, so a hot loop builds no text unless something
// threw. The caller decides what a failed callback leaves behind; the rest of its batch runs.
template <class What, class F>
bool runGuarded(std::string_view tag, const What& what, F&& fn) noexcept {
    auto describe = [&what]() -> std::string {
        if constexpr (std::is_invocable_v<const What&>)
            return what();
        else
            return std::string(std::string_view(what));
    };
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logError(tag, describe() + " threw, carrying on: " + e.what());
    } catch (...) {
        logError(tag, describe() + " threw a non-standard exception, carrying on");
    }
    return false;
}

}  // namespace zen
