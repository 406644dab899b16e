// The game as the desktop program starts it: the shared application delegate on the simulated host.
#include "app/DesktopGame.h"

#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/desktop/DesktopHost.h"

namespace {

// The host thread reads the game's time from here; the main thread moves it on every frame.
void installOnGameClock(const Orvane::DesktopHostOptions& options) {
    auto seconds = std::make_shared<std::atomic<double>>(zen::Director::getInstance()->getTotalTime());
    const std::shared_ptr<Orvane::DesktopHost> host =
        Orvane::DesktopHost::installFromOptions(options, [seconds] { return seconds->load(); });
    std::weak_ptr<Orvane::DesktopHost> weak = host;
    zen::Director* director = zen::Director::getInstance();
    director->getScheduler().scheduleUpdate(
        [seconds, weak, director](float) {
            const std::shared_ptr<Orvane::DesktopHost> current = weak.lock();
            if (!current) return;
            seconds->store(director->getTotalTime());
            current->hostThread().clockMoved();
        },
        host.get(), 0, false);
}

}  // namespace

DesktopGame::DesktopGame(SceneFactory firstScene, Orvane::DesktopHostOptions host, HostClock clock)
    : ZintraApp(std::move(firstScene), [host = std::move(host), clock] {
          if (clock == HostClock::Game)
              installOnGameClock(host);
          else
              Orvane::DesktopHost::installFromOptions(host);
      }) {}
