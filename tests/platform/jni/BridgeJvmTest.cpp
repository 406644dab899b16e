// The Java bridge in a real JVM: host calls and their signatures, missing host pieces, answers
// from many Java threads, and text across the boundary.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/MoxuManager.h"
#include "platform/jni/JniManager.h"
#include "platform/jni/JniString.h"

namespace {

using Lines = std::vector<std::string>;

JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;  // the main thread's: it created the VM
std::mutex gJvmTextMutex;
std::string gJvmText;  // everything the VM printed, -Xcheck:jni warnings included

extern "C" jint captureJvmText(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(gJvmTextMutex);
    gJvmText += buffer;
    return n;
}

std::string jvmText() {
    std::lock_guard lock(gJvmTextMutex);
    return gJvmText;
}

// One VM per test process, started on the main thread before the first test.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + ZINTRA_JAVA_CLASS_PATH;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&captureJvmText);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, &env, &args), JNI_OK);
        gEnv = static_cast<JNIEnv*>(env);
        callStatic("install", "(Ljava/lang/String;)V", gEnv->NewStringUTF(ZINTRA_NATIVE_LIBRARY));
    }

    static jclass testHost() {
        jclass cls = gEnv->FindClass("org/zintra/test/BridgeTestHost");
        if (!cls) gEnv->ExceptionDescribe();
        return cls;
    }

    template <class... A>
    static void callStatic(const char* name, const char* signature, A... args) {
        jclass cls = testHost();
        ASSERT_NE(cls, nullptr);
        gEnv->CallStaticVoidMethod(cls, gEnv->GetStaticMethodID(cls, name, signature), args...);
        if (gEnv->ExceptionCheck()) {
            gEnv->ExceptionDescribe();
            FAIL() << "BridgeTestHost." << name << " threw";
        }
        gEnv->DeleteLocalRef(cls);
    }
};

[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// The requests the Java host recorded since the last look, one line each. The text comes back
// with getBytes("UTF-8") so that it is compared as real UTF-8.
Lines takeCalls() {
    jclass cls = JvmEnvironment::testHost();
    auto text = static_cast<jstring>(gEnv->CallStaticObjectMethod(
        cls, gEnv->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        ADD_FAILURE() << "BridgeTestHost.takeCalls threw";
        return {};
    }
    const std::string all = jstringTostring(gEnv, text);
    gEnv->DeleteLocalRef(text);
    gEnv->DeleteLocalRef(cls);
    Lines lines;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

jstring javaText(const std::u16string& utf16) {
    return gEnv->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                           static_cast<jsize>(utf16.size()));
}

class BridgeJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gEnv, nullptr);
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-jni-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        zen::FileUtils::getInstance()->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        director()->reset();
        zen::ResetHooks::runAll();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_.get());
        zen::setLogSink([this](zen::LogLevel level, std::string_view tag, std::string_view m) {
            std::lock_guard lock(logMutex_);
            if (level >= zen::LogLevel::Warn)
                logLines_.push_back(std::string(tag) + ": " + std::string(m));
        });
        JvmEnvironment::callStatic("recreate", "(Ljava/lang/String;)V", gEnv->NewStringUTF("host"));
    }
    void TearDown() override {
        zen::setLogSink({});
        zen::MainThreadQueue::shared().drain();
        director()->reset();
        zen::ResetHooks::runAll();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        EXPECT_EQ(jvmText().find("WARNING"), std::string::npos) << jvmText();
        EXPECT_FALSE(gEnv->ExceptionCheck());
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(zen::Director::kMaxStep);
    }
    Lines logLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }

    std::filesystem::path dir_;
    zen::RefPtr<zen::Scene> scene_;
    std::mutex logMutex_;
    Lines logLines_;
};

TEST_F(BridgeJvmTest, EveryHostMethodIsCalledWithItsSignatureAndArguments) {
    auto host = Orvane::HostBridge::current();
    host->moxuInit();
    host->showBanner();
    host->hideBanner();
    host->showAd(1, "OnScenseRetry");
    host->exchangePP("joué@mail.test", "pp_card_5");
    host->exchangeListAll();
    host->eventLog("OnPPTaskAdsShowStart", "rewardNum", "héllo 你好 😀", "", "");
    host->showComment();
    host->openApp("org.other.app");
    EXPECT_TRUE(host->isExistApp("installed.app"));
    EXPECT_FALSE(host->isExistApp("org.other.app"));
    EXPECT_EQ(takeCalls(),
              (Lines{"host moxuInit ", "host showBanner ", "host hideBanner ",
                     "host showAd 1|OnScenseRetry", "host exchangePP joué@mail.test|pp_card_5",
                     "host exchangeListAll ",
                     "host eventLog OnPPTaskAdsShowStart|rewardNum|héllo 你好 😀||",
                     "host showComment ", "host openApp org.other.app",
                     "host isExistApp installed.app", "host isExistApp org.other.app"}));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(BridgeJvmTest, TextThatIsNotUtf8ReachesTheHostRepairedNotCorrupted) {
    Orvane::HostBridge::current()->openApp(
        "bad\xff"
        "byte");
    EXPECT_EQ(takeCalls(), (Lines{"host openApp bad\xEF\xBF\xBD"
                                  "byte"}));
}

TEST_F(BridgeJvmTest, ARecreatedActivityIsReachedThroughItsNewInstance) {
    Orvane::HostBridge::current()->showBanner();
    EXPECT_EQ(takeCalls(), (Lines{"host showBanner "}));
    JvmEnvironment::callStatic("recreate", "(Ljava/lang/String;)V", gEnv->NewStringUTF("again"));
    Orvane::HostBridge::current()->hideBanner();
    EXPECT_EQ(takeCalls(), (Lines{"again hideBanner "}));
}

// Host builds that lack a piece: nothing is called, the query answers false, one log line each,
// no exception is left pending, and the bridge keeps working.
TEST_F(BridgeJvmTest, AMissingHostPieceGivesTheNeutralResult) {
    using Orvane::JniManager;
    JniManager::callFunc("org/zintra/test/BareHost", "showBanner");
    JniManager::callFunc("org/zintra/test/BareHost", "showAd", 1, "signin");
    EXPECT_FALSE(JniManager::callFuncReturnBool("org/zintra/test/BareHost", "isExistApp", "x"));
    JniManager::callFunc("org/zintra/test/NoInstanceHost", "showBanner");
    JniManager::callFunc("org/zintra/test/NullInstanceHost", "showBanner");
    JniManager::callFunc("org/zintra/test/NoSuchHost", "showBanner");
    // Right name, wrong signature: not the same method.
    JniManager::callFunc("org/zintra/game/ZintraActivity", "showAd", "signin");
    EXPECT_EQ(logLines().size(), 7u);
    EXPECT_FALSE(gEnv->ExceptionCheck());

    Orvane::HostBridge::current()->showBanner();
    EXPECT_EQ(takeCalls(), (Lines{"host showBanner "}));
}

TEST_F(BridgeJvmTest, AHostMethodThatThrowsGivesTheNeutralResult) {
    auto host = Orvane::HostBridge::current();
    EXPECT_FALSE(host->isExistApp("throws"));
    host->openApp("throws");
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_TRUE(host->isExistApp("installed.app"));
    EXPECT_EQ(takeCalls().size(), 3u);
}

TEST_F(BridgeJvmTest, AThreadTheVmDoesNotKnowIsAttachedForItsCall) {
    bool installed = false;
    std::thread([&] {
        installed = Orvane::HostBridge::current()->isExistApp("installed.app");
    }).join();
    EXPECT_TRUE(installed);
    EXPECT_EQ(takeCalls(), (Lines{"host isExistApp installed.app"}));
}

// Eight Java threads give all four answers at once; the callbacks, the toast and the analytics
// happen later, on this (the main) thread, each callback once.
TEST_F(BridgeJvmTest, AnswersFromManyJavaThreadsResolveOnTheMainThreadOnly) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    auto note = [&](const std::string& what) {
        ran.push_back(what);
        threads.push_back(std::this_thread::get_id());
    };
    std::string taskId;
    MoxuManager::init([&](bool ok) { note(ok ? "init true" : "init false"); });
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin",
                        [&](bool ok) { note(ok ? "video true" : "video false"); });
    const ShopConfig& card = MYGAMESAPCE::getShopConfigs()[0];
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 2 * card.gemPrice);
    MoxuManager::exchangePP("a@mail.test", card.productId,
                            [&](bool ok) { note(ok ? "exchange true" : "exchange false"); });
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData> list) {
        note("list " + std::to_string(list.size()));
        if (!list.empty()) taskId = list[0].taskId;
    });
    AndroidMoxuSDK::setToastSink([&](const std::string& text) { note("toast " + text); });
    takeCalls();

    JvmEnvironment::callStatic("answerFromThreads", "(ILjava/lang/String;)V", jint{8},
                               javaText(u"{\"code\":0,\"data\":[{\"taskId\":\"卡 😀\"}]}"));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(zen::MainThreadQueue::shared().pending(), 32u);

    frames(3);
    std::sort(ran.begin(), ran.end());
    Lines expected = {"exchange true", "init true", "list 1", "video false"};
    for (int i = 0; i < 8; ++i) expected.push_back("toast AD is loading...");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ran, expected);
    for (const std::thread::id& id : threads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(taskId, "卡 😀");
    EXPECT_EQ(MYGAMESAPCE::getGems(), card.gemPrice) << "eight acceptances, one charge";
}

TEST_F(BridgeJvmTest, JavaTextBecomesItsUtf8Bytes) {
    struct Case {
        std::u16string java;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {u"", ""},
        {u"plain ASCII 123", "plain ASCII 123"},
        // Modified UTF-8 would give the emoji as two three-byte surrogates.
        {u"héllo 你好 😀", "h\xC3\xA9llo \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"},
        {std::u16string(u"before\0after", 12), "before"},
    };
    for (const Case& c : cases) {
        jstring text = javaText(c.java);
        EXPECT_EQ(jstringTostring(gEnv, text), c.bytes);
        gEnv->DeleteLocalRef(text);
    }
    EXPECT_EQ(jstringTostring(gEnv, nullptr), "");
}

}  // namespace
