// The do-nothing renderer used by headless runs: every drawing call is ignored.
#pragma once

#include "engine/core/DrawContext.h"

namespace zen {

class NullDrawContext : public DrawContext {};

}  // namespace zen
