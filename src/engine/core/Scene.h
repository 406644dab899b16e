// The root of a displayed scene graph; sized to the window.
#pragma once

#include "engine/core/Node.h"

namespace zen {

class Scene : public Node {
public:
    static Scene* create() { return createNode<Scene>(); }

    Scene();
    bool init() override;
};

}  // namespace zen
