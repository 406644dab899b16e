// The registry of reset hooks.
#include "engine/base/ResetHooks.h"

#include <utility>
#include <vector>

namespace zen {

namespace {

struct Entry {
    std::string name;
    ResetHooks::Hook hook;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void ResetHooks::add(const std::string& name, Hook hook) {
    for (Entry& e : entries()) {
        if (e.name == name) {
            e.hook = std::move(hook);
            return;
        }
    }
    entries().push_back({name, std::move(hook)});
}

void ResetHooks::remove(const std::string& name) {
    auto& list = entries();
    std::erase_if(list, [&](const Entry& e) { return e.name == name; });
}

void ResetHooks::runAll() {
    // A copy, so a hook that registers or removes others does not invalidate the walk.
    const std::vector<Entry> snapshot = entries();
    for (const Entry& e : snapshot)
        if (e.hook) e.hook();
}

}  // namespace zen
