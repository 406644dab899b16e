// The views the program can open by their class names, each built by a factory its module adds.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zen {
class Node;
}

// Modules add their views through an explicit registration function that the program calls
// (a static initialiser in a static library may never be linked in). Main thread only.
class ViewCatalog {
public:
    // Builds an initialised, autoreleased view ready to push; null when it cannot load.
    using Factory = std::function<zen::Node*()>;

    // False, with one log line, for an empty name, an empty factory or a name already taken
    // (the first factory stays).
    bool add(const std::string& name, Factory factory);
    bool contains(const std::string& name) const;
    // A fresh view of that name; null for an unknown name or a view that failed to load (one
    // log line each).
    zen::Node* create(const std::string& name) const;
    // Every name, sorted.
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};
