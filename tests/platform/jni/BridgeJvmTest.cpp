// The Java bridge in a real JVM: host calls and their signatures, missing host pieces, answers
// from many Java threads, and text across the boundary.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AllocationLimit.h"
#include "JvmTestSupport.h"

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

using jvmtest::gEnv;
using jvmtest::Lines;

// The answer entries, called straight from C++ where a test needs them on this thread alone.
extern "C" {
void Java_org_zintra_game_ZintraActivity_moxuSdkInitCall(JNIEnv*, jobject, jboolean);
void Java_org_zintra_game_ZintraActivity_showVideoCall(JNIEnv*, jobject, jint, jint);
void Java_org_zintra_game_ZintraActivity_exchangePPCall(JNIEnv*, jobject, jboolean);
void Java_org_zintra_game_ZintraActivity_exchangeListAllCall(JNIEnv*, jobject, jstring);
}

namespace {

// One VM per test process, started on the main thread before the first test.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::startJvm(ZINTRA_JAVA_CLASS_PATH));
        callStatic("install", "(Ljava/lang/String;)V", gEnv->NewStringUTF(ZINTRA_NATIVE_LIBRARY));
    }

    static jclass testHost() {
        static jclass cls = [] {
            jclass local = gEnv->FindClass("org/zintra/test/BridgeTestHost");
            if (!local) gEnv->ExceptionDescribe();
            return local ? static_cast<jclass>(gEnv->NewGlobalRef(local)) : nullptr;
        }();
        return cls;
    }

    template <class... A>
    static void callStatic(const char* name, const char* signature, A... args) {
        jvmtest::callStatic(testHost(), name, signature, args...);
    }
};

// Registered while globals are initialized, which is before the tests are run. The test framework
// takes ownership of the object and deletes it.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// The requests the Java host recorded since the last look, one line each. The text comes back
// with getBytes("UTF-8") so that it is compared as real UTF-8.
Lines takeCalls() { return jvmtest::callStaticLines(JvmEnvironment::testHost(), "takeCalls"); }

// The length is passed along, so a zero character inside the text does not end it. Building from
// UTF-16 also avoids NewStringUTF, which expects modified UTF-8.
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
        EXPECT_EQ(jvmtest::jvmText().find("WARNING"), std::string::npos) << jvmtest::jvmText();
        EXPECT_FALSE(gEnv->ExceptionCheck());
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(zen::Director::kMaxStep);
    }
    // Returns a copy made under the lock, so the caller can read it while other threads go on
    // logging.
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
    host->exchangeCharged("pp_card_5", false);
    host->eventLog("OnPPTaskAdsShowStart", "rewardNum", "héllo 你好 😀", "", "");
    host->showComment();
    host->openApp("org.other.app");
    EXPECT_TRUE(host->isExistApp("installed.app"));
    EXPECT_FALSE(host->isExistApp("org.other.app"));
    EXPECT_EQ(takeCalls(),
              (Lines{"host moxuInit ", "host showBanner ", "host hideBanner ",
                     "host showAd 1|OnScenseRetry", "host exchangePP joué@mail.test|pp_card_5",
                     "host exchangeListAll ", "host exchangeCharged pp_card_5|false",
                     "host eventLog OnPPTaskAdsShowStart|rewardNum|héllo 你好 😀||",
                     "host showComment ", "host openApp org.other.app",
                     "host isExistApp installed.app", "host isExistApp org.other.app"}));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(BridgeJvmTest, TextThatIsNotUtf8ReachesTheHostRepairedNotCorrupted) {
    // The literal is split because "b" is a hex digit and would be read as part of the escape. The
    // stray byte FF arrives as EF BF BD, the UTF-8 form of the replacement character.
    Orvane::HostBridge::current()->openApp(
        "bad\xff"
        "byte");
    EXPECT_EQ(takeCalls(), (Lines{"host openApp bad\xEF\xBF\xBD"
                                  "byte"}));
}

TEST_F(BridgeJvmTest, ARecreatedActivityIsReachedThroughItsNewInstance) {
    Orvane::HostBridge::current()->showBanner();
    EXPECT_EQ(takeCalls(), (Lines{"host showBanner "}));
    // Replaces the Java instance without touching the native side. An instance remembered from the
    // first call would record "host" again instead of "again".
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
    // Calling the method on that object would bring the VM down.
    JniManager::callFunc("org/zintra/test/WrongInstanceHost", "showBanner");
    // Right name, wrong signature: not the same method.
    JniManager::callFunc("org/zintra/game/ZintraActivity", "showAd", "signin");
    EXPECT_EQ(logLines().size(), 8u);
    EXPECT_FALSE(gEnv->ExceptionCheck());

    Orvane::HostBridge::current()->showBanner();
    EXPECT_EQ(takeCalls(), (Lines{"host showBanner "}));
}

TEST_F(BridgeJvmTest, AHostMethodThatThrowsGivesTheNeutralResult) {
    auto host = Orvane::HostBridge::current();
    // The host throws for this argument; the exception is cleared on the native side, the query
    // gives false and one line is logged.
    EXPECT_FALSE(host->isExistApp("throws"));
    host->openApp("throws");
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_TRUE(host->isExistApp("installed.app"));
    // Both throwing calls did reach the host and were recorded, so with the query above there are
    // three.
    EXPECT_EQ(takeCalls().size(), 3u);
}

// As a daemon, so that a thread of ours never holds up the end of the host's VM.
TEST_F(BridgeJvmTest, AThreadTheVmDoesNotKnowIsAttachedForItsCallAsADaemon) {
    bool installed = false;
    std::thread([&] {
        installed = Orvane::HostBridge::current()->isExistApp("installed.app");
    }).join();
    EXPECT_TRUE(installed);
    EXPECT_EQ(takeCalls(), (Lines{"host isExistApp installed.app"}));
    EXPECT_TRUE(jvmtest::callStaticBool(JvmEnvironment::testHost(), "lastCallerWasDaemon"));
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
    // Each video and exchange answer waits on its own; the init answers and the lists as one.
    EXPECT_EQ(zen::MainThreadQueue::shared().pending(), 8u + 8u + 1u + 1u);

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

// A host answering again and again while no frame runs (the game in the background): only the
// latest init answer and the latest exchange list wait for the next frame.
TEST_F(BridgeJvmTest, AnswersThatArriveWhileNoFrameRunsWaitAsTheLatestOfEachKind) {
    std::vector<bool> inits;
    std::vector<size_t> lists;
    MoxuManager::init([&](bool ok) { inits.push_back(ok); });
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData> l) { lists.push_back(l.size()); });
    takeCalls();

    JvmEnvironment::callStatic("answerInit", "(I)V", jint{2'000'000});
    jobjectArray texts = gEnv->NewObjectArray(2, gEnv->FindClass("java/lang/String"), nullptr);
    gEnv->SetObjectArrayElement(texts, 0, gEnv->NewStringUTF(R"({"code":0,"data":[{}]})"));
    gEnv->SetObjectArrayElement(texts, 1, gEnv->NewStringUTF(R"({"code":0,"data":[{},{}]})"));
    JvmEnvironment::callStatic("answerLists", "([Ljava/lang/String;)V", texts);
    EXPECT_EQ(zen::MainThreadQueue::shared().pending(), 2u);

    frames(2);
    EXPECT_EQ(inits, std::vector<bool>{true});
    EXPECT_EQ(lists, std::vector<size_t>{2});

    // Once taken, the next answer waits afresh.
    MoxuManager::init([&](bool ok) { inits.push_back(ok); });
    JvmEnvironment::callStatic("answerInit", "(I)V", jint{1});
    frames(1);
    EXPECT_EQ(inits, (std::vector<bool>{true, true}));
}

// Whatever is thrown in an entry (here: no memory left) stays in the library: the VM goes on,
// the answer is dropped, and later answers are handled as usual.
TEST_F(BridgeJvmTest, AnEntryThatFailsInsideGivesTheHostNothingToCatch) {
    int inits = 0;
    std::vector<size_t> lists;
    MoxuManager::init([&](bool) { ++inits; });
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData> l) { lists.push_back(l.size()); });
    takeCalls();

    {
        // Through the VM: a list too big to copy, with one line naming the entry.
        jvmtest::AllocationLimit limit(1 << 20);
        JvmEnvironment::callStatic("answerHugeList", "(I)V", jint{4 << 20});
    }
    const Lines lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("exchangeListAllCall"), std::string::npos) << lines[0];

    jstring list = gEnv->NewStringUTF(R"({"code":0,"data":[{}]})");
    {
        // No memory at all, not even for the log line.
        jvmtest::AllocationLimit none(0);
        Java_org_zintra_game_ZintraActivity_moxuSdkInitCall(gEnv, nullptr, JNI_TRUE);
        Java_org_zintra_game_ZintraActivity_showVideoCall(gEnv, nullptr, 1, 0);
        Java_org_zintra_game_ZintraActivity_exchangePPCall(gEnv, nullptr, JNI_TRUE);
        Java_org_zintra_game_ZintraActivity_exchangeListAllCall(gEnv, nullptr, list);
    }
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_EQ(zen::MainThreadQueue::shared().pending(), 0u);
    frames(2);
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(lists.empty());

    Java_org_zintra_game_ZintraActivity_moxuSdkInitCall(gEnv, nullptr, JNI_TRUE);
    Java_org_zintra_game_ZintraActivity_exchangeListAllCall(gEnv, nullptr, list);
    frames(2);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(lists, std::vector<size_t>{1});
}

TEST_F(BridgeJvmTest, JavaTextBecomesItsUtf8Bytes) {
    struct Case {
        std::u16string java;
        std::string bytes;
    };
    // The last case has 12 characters with a zero after the sixth; the result ends at that zero,
    // so only "before" comes back.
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
    // A null Java string gives an empty text rather than a crash.
    EXPECT_EQ(jstringTostring(gEnv, nullptr), "");
}

}  // namespace
