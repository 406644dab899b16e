// The boundary of every native entry: nothing thrown in the library reaches the Java VM.
#pragma once

#include <exception>
#include <utility>

namespace Orvane {

// A C++ exception unwinding into the VM's frames ends the host's process. Each entry runs its
// body through run(): whatever is thrown is caught there, goes to the log in one line (when
// logging itself still works) and the entry gives `neutral` instead.
class JniEntryGuard {
public:
    template <class Result, class Body>
    static Result run(const char* entry, Result neutral, Body&& body) noexcept {
        try {
            return std::forward<Body>(body)();
        } catch (const std::exception& e) {
            report(entry, e.what());
        } catch (...) {
            report(entry, nullptr);
        }
        return neutral;
    }

    template <class Body>
    static void run(const char* entry, Body&& body) noexcept {
        try {
            std::forward<Body>(body)();
        } catch (const std::exception& e) {
            report(entry, e.what());
        } catch (...) {
            report(entry, nullptr);
        }
    }

private:
    // Never throws: the line is dropped when even it cannot be made (memory is gone).
    static void report(const char* entry, const char* what) noexcept;
};

}  // namespace Orvane
