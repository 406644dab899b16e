// Process-wide services that keep state between tests register how to forget it here;
// Director::reset runs every hook so one test never sees another's leftovers.
#pragma once

#include <functional>
#include <string>

namespace zen {

class ResetHooks {
public:
    using Hook = std::function<void()>;

    // Registers (or replaces) the hook stored under `name`. Main thread only.
    static void add(const std::string& name, Hook hook);
    static void remove(const std::string& name);
    // Runs every hook once, in the order they were first added. A hook may add or remove hooks;
    // those changes apply from the next run.
    static void runAll();
};

}  // namespace zen
