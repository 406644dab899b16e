// What the host activity's life-cycle natives drive: the game as a library runs it.
#include "platform/jni/GameLifecycle.h"

#include <atomic>

namespace Orvane {
namespace {

std::atomic<GameLifecycle*> gInstalled{nullptr};

}  // namespace

void GameLifecycle::install(GameLifecycle* lifecycle) { gInstalled.store(lifecycle); }

GameLifecycle* GameLifecycle::installed() { return gInstalled.load(); }

}  // namespace Orvane
