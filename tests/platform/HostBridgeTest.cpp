// The host seam: a silent stand-in until a host is installed.
#include <gtest/gtest.h>

#include <memory>

#include "PlatformTestEnv.h"

namespace {

// Installing null still leaves a host that can be called: showAd does nothing visible and
// isExistApp answers false, even for the one name RecordingHost accepts. A later null install also
// displaces a real host.
TEST(HostBridgeTest, WithoutAHostRequestsAreSkippedAndQueriesAnswerFalse) {
    Orvane::HostBridge::install(nullptr);
    auto host = Orvane::HostBridge::current();
    ASSERT_NE(host, nullptr);
    host->showAd(1, "signin");
    EXPECT_FALSE(host->isExistApp("installed.app"));

    auto recording = std::make_shared<RecordingHost>();
    Orvane::HostBridge::install(recording);
    EXPECT_TRUE(Orvane::HostBridge::current()->isExistApp("installed.app"));
    Orvane::HostBridge::install(nullptr);
    EXPECT_NE(Orvane::HostBridge::current(), recording);
}

}  // namespace
