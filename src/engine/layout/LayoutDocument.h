// A whole parsed layout file: the node tree and its timeline.
#pragma once

#include "engine/layout/LayoutNodeDesc.h"
#include "engine/layout/TimelineDesc.h"

namespace zen {

struct LayoutDocument {
    LayoutNodeDesc root;
    TimelineDesc timeline;
};

}  // namespace zen
