// A plain scene holding one view on the view stack, for looking at a view alone (--open VIEW).
#pragma once

#include <string>

#include "engine/core/Scene.h"

class ViewCatalog;

namespace zen {
class Node;
class Sprite;
}  // namespace zen

// The stack's root is the home background, the design resolution and the chosen language's texts
// are set as the game sets them at start, and the view is pushed the way its openers push it.
class OpenViewScene : public zen::Scene {
public:
    // Null, with one log line, when the catalogue has no such view or it cannot be built.
    static OpenViewScene* create(const ViewCatalog& catalog, const std::string& viewName);

    zen::Node* getView() const { return view_; }

private:
    bool build(const ViewCatalog& catalog, const std::string& viewName);

    zen::Sprite* stackRoot_ = nullptr;
    zen::Node* view_ = nullptr;
};
