// The views the program can open by their class names.
#include "ui/ViewCatalog.h"

#include "engine/base/Log.h"

namespace {
// Keeps one factory per name: add refuses unusable or repeated entries, and create runs the named
// factory on each call without keeping the view it returns.
constexpr const char* kLogTag = "ui";
}

bool ViewCatalog::add(const std::string& name, Factory factory) {
    if (name.empty() || !factory) {
        zen::logError(kLogTag, "view '" + name + "' added without a name or a factory; ignored");
        return false;
    }
    // try_emplace leaves an existing entry untouched and reports false in second, so one lookup
    // both detects the duplicate and protects the first factory.
    if (!factories_.try_emplace(name, std::move(factory)).second) {
        zen::logError(kLogTag, "view '" + name + "' added twice; the first one stays");
        return false;
    }
    return true;
}

bool ViewCatalog::contains(const std::string& name) const { return factories_.count(name) > 0; }

zen::Node* ViewCatalog::create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        zen::logError(kLogTag, "no view named '" + name + "'");
        return nullptr;
    }
    zen::Node* view = it->second();
    if (!view) zen::logError(kLogTag, "view '" + name + "' could not be built");
    return view;
}

std::vector<std::string> ViewCatalog::names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    // std::map iterates in key order, which is what makes the result sorted.
    for (const auto& entry : factories_) out.push_back(entry.first);
    return out;
}
