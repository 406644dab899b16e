// The builders of the built-in layout node types (engine nodes and widgets).
#pragma once

namespace zen {

class LayoutNodeFactory;

class LayoutBuilders {
public:
    static void registerAll(LayoutNodeFactory& factory);
};

}  // namespace zen
