// The bridge when the host's classes live in a class loader of their own, as an app's classes do
// on a phone: nothing of the host is on the VM's class path, so a thread of ours could not find
// the host class by name.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "platform/HostBridge.h"
#include "platform/jni/JvmTestSupport.h"

using jvmtest::gEnv;
using jvmtest::Lines;

namespace {

jclass gTestHost = nullptr;  // BridgeTestHost, as the URLClassLoader defined it

// The VM knows only the JDK; the host and the library come through the URLClassLoader.
class LoaderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::startJvm(std::filesystem::temp_directory_path().string()));
        jobject loader = jvmtest::newUrlClassLoader(ZINTRA_JAVA_CLASS_PATH);
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(gEnv->FindClass("org/zintra/game/ZintraActivity"), nullptr)
            << "the host class must not be on the system class path";
        gEnv->ExceptionClear();
        gTestHost = jvmtest::loadClass(loader, "org.zintra.test.BridgeTestHost");
        ASSERT_NE(gTestHost, nullptr);
        jvmtest::callStatic(gTestHost, "install", "(Ljava/lang/String;)V",
                            gEnv->NewStringUTF(ZINTRA_NATIVE_LIBRARY));
    }
};

[[maybe_unused]] const auto* const kJvm =
    ::testing::AddGlobalTestEnvironment(new LoaderEnvironment);

TEST(HostClassLoaderTest, RequestsReachTheHostFromTheMainThreadAndFromThreadsOfOurOwn) {
    ASSERT_NE(gTestHost, nullptr);
    std::mutex logMutex;
    Lines warnings;
    zen::setLogSink([&](zen::LogLevel level, std::string_view tag, std::string_view m) {
        std::lock_guard lock(logMutex);
        if (level >= zen::LogLevel::Warn)
            warnings.push_back(std::string(tag) + ": " + std::string(m));
    });

    Orvane::HostBridge::current()->showBanner();  // the thread that created the VM
    bool installed = false;
    std::thread([&] {
        Orvane::HostBridge::current()->hideBanner();
        installed = Orvane::HostBridge::current()->isExistApp("installed.app");
    }).join();

    zen::setLogSink({});
    EXPECT_TRUE(installed);
    EXPECT_EQ(jvmtest::callStaticLines(gTestHost, "takeCalls"),
              (Lines{"first showBanner ", "first hideBanner ", "first isExistApp installed.app"}));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(jvmtest::jvmText().find("WARNING"), std::string::npos) << jvmtest::jvmText();
}

}  // namespace
