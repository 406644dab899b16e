// The platform fixture with the simulated host installed on a hand-moved host clock.
#pragma once

#include <atomic>
#include <cmath>
#include <memory>

#include "platform/PlatformTestEnv.h"
#include "platform/desktop/DesktopHost.h"

class DesktopHostTest : public PlatformTest {
protected:
    void TearDown() override {
        uninstall();
        PlatformTest::TearDown();
    }

    void install(const Orvane::DesktopHostOptions& options = {}) {
        uninstall();
        desktop_ =
            Orvane::DesktopHost::installFromOptions(options, [this] { return hostNow_.load(); });
    }
    // As when the program ends: the next install is the next start.
    void uninstall() {
        Orvane::HostBridge::install(nullptr);
        desktop_.reset();
    }

    // Both clocks move together in frames of at most 1/60 s; before each frame the host thread
    // has run everything that fell due, so its answers reach that frame's queue.
    void advance(double seconds) {
        const int n =
            std::max(1, static_cast<int>(std::ceil(seconds / zen::Director::kMaxStep - 1e-9)));
        const double dt = seconds / n;
        for (int i = 0; i < n; ++i) {
            hostNow_.store(hostNow_.load() + dt);
            desktop_->hostThread().clockMoved();
            desktop_->hostThread().waitUntilIdle();
            director()->step(static_cast<float>(dt));
        }
    }

    std::atomic<double> hostNow_{0};
    std::shared_ptr<Orvane::DesktopHost> desktop_;
};
