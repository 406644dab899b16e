// The whole game in libzintra.so, run by a headless JVM as a host runs it: the host class in a
// class loader of its own, the library loaded with System.load, and every life-cycle call made
// from Java. The clock moves only when a test says so.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AllocationLimit.h"
#include "board/GameEngine.h"
#include "board/LevelData.h"
#include "data/Economy.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/ProfileLock.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/EditBox.h"
#include "home/MainScene.h"
#include "home/SignLayer.h"
#include "native/NativeGame.h"
#include "platform/jni/JvmTestSupport.h"
#include "play/FightLayer.h"
#include "play/Star.h"
#include "profile/PlayerName.h"
#include "ui/PopViewManage.h"

using jvmtest::gEnv;
using jvmtest::Lines;

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr double kFrame = 1.0 / 60.0;
constexpr jint kLocalReferences = 512;

jclass gHost = nullptr;  // LifecycleHost, as its URLClassLoader defined it
double gNow = 1000;      // the game's frame clock, in seconds

// Only the JDK is on the VM's class path; the host class, the tests' host and the library come
// through a URLClassLoader, as an app's classes do on a phone.
class NativeJvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::startJvm(std::filesystem::temp_directory_path().string()));
        jobject loader = jvmtest::newUrlClassLoader(ZINTRA_JAVA_CLASS_PATH);
        ASSERT_NE(loader, nullptr);
        gHost = jvmtest::loadClass(loader, "org.zintra.nativetest.LifecycleHost");
        ASSERT_NE(gHost, nullptr);
        NativeGame::Options options;
        options.clock = [] { return gNow; };
        options.sound = false;
        NativeGame::shared().setOptions(options);
        jvmtest::callStatic(gHost, "install", "(Ljava/lang/String;)V",
                            gEnv->NewStringUTF(ZINTRA_NATIVE_LIBRARY));
    }
};

[[maybe_unused]] const auto* const kJvm =
    ::testing::AddGlobalTestEnvironment(new NativeJvmEnvironment);

jstring text(const std::string& s) { return gEnv->NewStringUTF(s.c_str()); }

template <class... A>
void host(const char* name, const char* signature, A... args) {
    jvmtest::callStatic(gHost, name, signature, args...);
}

bool hostBool(const char* name, const char* signature, auto... args) {
    jmethodID method = gEnv->GetStaticMethodID(gHost, name, signature);
    if (!jvmtest::noJavaException(name)) return false;
    const bool answer = gEnv->CallStaticBooleanMethod(gHost, method, args...) != JNI_FALSE;
    return jvmtest::noJavaException(name) && answer;
}

jobject hostObject(const char* name, const char* signature, auto... args) {
    jmethodID method = gEnv->GetStaticMethodID(gHost, name, signature);
    if (!jvmtest::noJavaException(name)) return nullptr;
    jobject answer = gEnv->CallStaticObjectMethod(gHost, method, args...);
    return jvmtest::noJavaException(name) ? answer : nullptr;
}

int callsOffEngineThread() {
    jmethodID method = gEnv->GetStaticMethodID(gHost, "callsOffEngineThread", "()I");
    const int n = gEnv->CallStaticIntMethod(gHost, method);
    return jvmtest::noJavaException("callsOffEngineThread") ? n : -1;
}

zen::Director* director() { return zen::Director::getInstance(); }

// The first node under the running scene of type T that is shown with all its ancestors.
template <class T>
T* findShown(zen::Node* node = nullptr) {
    if (!node) node = director()->getRunningScene();
    if (!node || !node->isVisible()) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (const zen::RefPtr<zen::Node>& child : node->getChildren())
        if (T* found = findShown<T>(child.get())) return found;
    return nullptr;
}

// A cell of a group the player may tap: the first-play guide's group while it shows (it lets
// no other tap through), else any two touching stars of one colour.
std::optional<std::pair<int, int>> cellOfAGroup(FightLayer& play) {
    if (!play.getGuideCells().empty()) return play.getGuideCells().front();
    constexpr int n = GameEngine::kSize;
    std::vector<int> cells(LevelData::kCellCount);
    play.getGameEngine().getSaveData(cells.data());
    auto colour = [&](int row, int col) {
        const int code = cells[size_t(row * n + col)];
        return code < 0 ? -1 : code % 10;
    };
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int c = colour(row, col);
            if (c < 0) continue;
            if ((col + 1 < n && colour(row, col + 1) == c) || (row + 1 < n && colour(row + 1, col) == c))
                return std::pair{row, col};
        }
    return std::nullopt;
}

class NativeGameJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gHost, nullptr);
        // This thread never returns to Java, so its local references are dropped per test.
        ASSERT_EQ(gEnv->PushLocalFrame(kLocalReferences), 0);
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-native-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        host("recreate", "(Ljava/lang/String;)V", text("first"));
        callsOffEngineThread();
        zen::setLogSink([this](zen::LogLevel level, std::string_view tag, std::string_view m) {
            std::lock_guard lock(logMutex_);
            if (level >= zen::LogLevel::Warn)
                warnings_.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        host("shutdown", "()V");
        EXPECT_FALSE(NativeGame::shared().isRunning());
        zen::setLogSink({});
        EXPECT_EQ(callsOffEngineThread(), 0) << "a host call came off the engine's thread";
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        EXPECT_EQ(jvmtest::jvmText().find("WARNING"), std::string::npos) << jvmtest::jvmText();
        EXPECT_FALSE(gEnv->ExceptionCheck());
        gEnv->PopLocalFrame(nullptr);
    }

    bool start(const std::filesystem::path& folder, int width = kWidth, int height = kHeight) {
        return hostBool("start", "(Ljava/lang/String;Ljava/lang/String;II)Z",
                        text(folder.string()), text(ZINTRA_ASSET_DIR), jint{width},
                        jint{height});
    }
    bool start() { return start(dir_); }
    static bool frame() { return hostBool("frame", "()Z"); }
    // `n` frames of 1/60 s each; how many were drawn.
    static int frames(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            gNow += kFrame;
            drawn += frame() ? 1 : 0;
        }
        return drawn;
    }
    static Lines takeCalls() { return jvmtest::callStaticLines(gHost, "takeCalls"); }
    static size_t count(const Lines& lines, const std::string& part) {
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    Lines warnings() {
        std::lock_guard lock(logMutex_);
        return warnings_;
    }

    // A press and release at a point in design units, through the host's touch entries.
    static void tapDesign(zen::Vec2 at) {
        const float scale = director()->getFrameScale();
        const float x = at.x * scale;
        const float y = float(NativeGame::shared().height()) - at.y * scale;
        host("touchBegan", "(IFF)V", jint{3}, jfloat{x}, jfloat{y});
        host("touchEnded", "(IFF)V", jint{3}, jfloat{x}, jfloat{y});
    }
    static bool tapNode(const std::string& name) {
        const std::optional<zen::Vec2> at = zen::testing::findVisibleNodeCentre(name);
        if (!at) return false;
        tapDesign(*at);
        return true;
    }
    static int topView() { return PopViewManage::getInstance()->getCurViewTypeID(); }

    // The home screen with nothing over it: the first-run sign-in, once it has popped in, closed
    // with the back key.
    void startOnHome() {
        ASSERT_TRUE(start());
        frames(150);
        ASSERT_EQ(topView(), SignLayer::kViewTypeId);
        host("backKey", "()V");
        frames(60);
        ASSERT_EQ(topView(), MainScene::kViewTypeId);
    }

    // Distinct colours in the host's buffer, and whether every pixel is opaque.
    static std::pair<size_t, bool> colours() {
        jobject buffer = hostObject("pixels", "()Ljava/nio/ByteBuffer;");
        const auto* p = static_cast<const uint8_t*>(gEnv->GetDirectBufferAddress(buffer));
        std::set<uint32_t> seen;
        bool opaque = true;
        for (int i = 0; i < kWidth * kHeight; ++i, p += 4) {
            seen.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            opaque &= p[3] == 255;
        }
        return {seen.size(), opaque};
    }

    std::filesystem::path dir_;
    std::mutex logMutex_;
    Lines warnings_;
};

TEST_F(NativeGameJvmTest, TheHomeScreenComesUpAndTheSdkAnswerReportsTheBalancesOnce) {
    ASSERT_TRUE(start());
    EXPECT_EQ(frames(30), 30);
    const auto [distinct, opaque] = colours();
    EXPECT_GT(distinct, 200u) << "the frame is blank";
    EXPECT_TRUE(opaque);
    Lines calls = takeCalls();
    EXPECT_EQ(count(calls, "first moxuInit "), 1u);
    EXPECT_GE(count(calls, "first showBanner "), 1u);
    EXPECT_EQ(count(calls, "exchangeListAll"), 0u) << "no list before the SDK says PP is on";

    host("answerInit", "(Z)V", jboolean{JNI_TRUE});
    frames(120);
    calls = takeCalls();
    EXPECT_EQ(count(calls, "first eventLog curPPCount|PPNum|0.0000000||"), 1u);
    EXPECT_EQ(count(calls, "first eventLog curGoldCount|CoinNum|0||"), 1u);
    EXPECT_EQ(count(calls, "exchangeListAll"), 1u);
    EXPECT_TRUE(MYGAMESAPCE::getIsTurnPP());
}

// The back key closes the first-run sign-in; the play button opens the play screen; a tap on a
// group pops it, and the run on disk has its score.
TEST_F(NativeGameJvmTest, TouchesOpenThePlayScreenAndPopAGroupWhoseScoreIsSaved) {
    startOnHome();
    ASSERT_TRUE(tapNode("Continue"));
    frames(240);
    FightLayer* play = findShown<FightLayer>();
    ASSERT_NE(play, nullptr) << "the play button did not open the play screen";
    EXPECT_EQ(play->getGameLogic().score(), 0);

    // A new player's first board drops in, then the guide points at a group.
    for (int i = 0; i < 600 && play->getGuideCells().empty(); ++i) frames(1);
    const std::optional<std::pair<int, int>> cell = cellOfAGroup(*play);
    ASSERT_TRUE(cell) << "no group on the board";
    tapDesign(play->blockNode->convertToWorldSpace(Star::cellPosition(cell->first, cell->second)));
    frames(240);
    const int score = play->getGameLogic().score();
    EXPECT_GT(score, 0) << "the tap popped nothing";
    LevelData saved;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(saved));
    EXPECT_EQ(saved.score, score);
}

TEST_F(NativeGameJvmTest, PauseStopsTheClockAndResumeGoesOnWithoutReplayingTheGap) {
    ASSERT_TRUE(start());
    frames(10);
    const double before = director()->getTotalTime();
    host("pause", "()V");
    EXPECT_EQ(frames(120), 0) << "frames are drawn while paused";
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), before);

    host("resume", "()V");
    EXPECT_EQ(frames(30), 30);
    // The two paused seconds are not replayed: at most the thirty frames since count.
    EXPECT_GT(director()->getTotalTime(), before);
    EXPECT_LE(director()->getTotalTime(), before + 30 * kFrame + 1e-6);
}

// An activity recreated while the game runs: the next requests reach the new object.
TEST_F(NativeGameJvmTest, EveryRequestAsksTheHostForItsCurrentActivity) {
    ASSERT_TRUE(start());
    frames(30);
    takeCalls();
    host("recreate", "(Ljava/lang/String;)V", text("second"));
    host("answerInit", "(Z)V", jboolean{JNI_TRUE});
    frames(120);
    const Lines calls = takeCalls();
    EXPECT_EQ(count(calls, "second eventLog curGoldCount"), 1u);
    EXPECT_EQ(count(calls, "second exchangeListAll"), 1u);
    EXPECT_EQ(count(calls, "first "), 0u);
}

// The host's keyboard hears when the name editor's box takes the focus; typed text, the delete
// key and the done key edit the player's name.
TEST_F(NativeGameJvmTest, TypedTextReachesTheFocusedEditBox) {
    startOnHome();
    ASSERT_TRUE(tapNode("Inof_bg_2"));
    frames(60);
    ASSERT_EQ(topView(), PlayerName::kViewTypeId);
    auto* box = findShown<zen::EditBox>();
    ASSERT_NE(box, nullptr);
    takeCalls();
    host("textInput", "(Ljava/lang/String;)V", text("ignored"));  // no focus yet
    tapDesign(zen::testing::worldCentre(box));
    frames(2);
    EXPECT_EQ(takeCalls(), (Lines{"first setKeyboardVisible true"}));

    for (size_t i = 0, n = box->getText().size(); i < n; ++i) host("textDelete", "()V");
    host("textInput", "(Ljava/lang/String;)V", text("Zoë"));
    host("textInput", "(Ljava/lang/String;)V", text("x"));
    host("textDelete", "()V");
    EXPECT_EQ(box->getText(), "Zoë");
    host("textDone", "()V");
    frames(2);
    EXPECT_EQ(takeCalls(), (Lines{"first setKeyboardVisible false"}));
    ASSERT_TRUE(tapNode("Button_1"));
    frames(60);
    EXPECT_EQ(MYGAMESAPCE::getPlayerName(), "Zoë");
}

// The word a host's exchange service asks for at its start about a request it recorded and never
// heard charged, as the desktop's service asks it.
TEST_F(NativeGameJvmTest, TheGameSaysWhetherAnUnchargedRequestIsPaidFor) {
    auto charge = [](const std::string& productId) {
        jmethodID method = gEnv->GetStaticMethodID(gHost, "chargeExchange", "(Ljava/lang/String;)I");
        const jint word = gEnv->CallStaticIntMethod(gHost, method, text(productId));
        return jvmtest::noJavaException("chargeExchange") ? word : -100;
    };
    EXPECT_EQ(charge("lumo-zintra-newUser-1"), -1) << "no game running: it cannot tell";
    ASSERT_TRUE(start());
    frames(2);
    const ShopConfig& card = MYGAMESAPCE::getShopConfigs()[0];
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, card.gemPrice);
    EXPECT_EQ(charge(card.productId), 0) << "taken now";
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
    EXPECT_EQ(charge(card.productId), 1) << "taken before";
    EXPECT_EQ(charge(MYGAMESAPCE::getShopConfigs()[1].productId), 2) << "the gems are gone";
    EXPECT_EQ(charge("no-such-card"), 2);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
}

TEST_F(NativeGameJvmTest, AFrameNeedsADirectBufferOfTheWholeSurface) {
    ASSERT_TRUE(start());
    const int size = kWidth * kHeight * 4;
    struct Case {
        const char* what;
        jobject buffer;
        bool drawn;
    };
    const Case cases[] = {
        {"null", nullptr, false},
        {"heap", hostObject("heapBuffer", "(I)Ljava/nio/ByteBuffer;", jint{size}), false},
        {"one byte short", hostObject("directBuffer", "(I)Ljava/nio/ByteBuffer;", jint{size - 1}),
         false},
        {"exact", hostObject("directBuffer", "(I)Ljava/nio/ByteBuffer;", jint{size}), true},
        {"larger", hostObject("directBuffer", "(I)Ljava/nio/ByteBuffer;", jint{size + 64}), true},
    };
    for (const Case& c : cases) {
        gNow += kFrame;
        EXPECT_EQ(hostBool("frameInto", "(Ljava/nio/ByteBuffer;)Z", c.buffer), c.drawn) << c.what;
    }
    // One line for each kind of trouble, however often it comes.
    gNow += kFrame;
    EXPECT_FALSE(hostBool("frameInto", "(Ljava/nio/ByteBuffer;)Z", cases[2].buffer));
    EXPECT_FALSE(hostBool("frameInto", "(Ljava/nio/ByteBuffer;)Z", cases[2].buffer));
    EXPECT_EQ(warnings().size(), 3u);

    // A new size wants a buffer of the new size.
    host("resize", "(II)V", jint{kHeight}, jint{kWidth});
    EXPECT_FALSE(hostBool("frameInto", "(Ljava/nio/ByteBuffer;)Z", cases[2].buffer));
    EXPECT_EQ(frames(1), 1);
    EXPECT_EQ(director()->getFrameSize().width, float(kHeight));
}

TEST_F(NativeGameJvmTest, ASecondStartIsRefusedAndAHeldFolderIsLeftAlone) {
    // Another game holds this folder.
    const std::filesystem::path held = dir_ / "held";
    std::filesystem::create_directories(held);
    zen::ProfileLock::Outcome outcome{};
    std::string why;
    auto lock = zen::ProfileLock::acquire(held.string(), outcome, why);
    ASSERT_EQ(outcome, zen::ProfileLock::Outcome::Held) << why;
    EXPECT_FALSE(start(held));
    EXPECT_FALSE(NativeGame::shared().isRunning());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(held), {}), 1)
        << "only the lock file: nothing of the game was written";
    lock.reset();

    ASSERT_TRUE(start(dir_ / "game"));
    frames(5);
    EXPECT_FALSE(start(dir_ / "other")) << "one game per process";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "other"));
    EXPECT_EQ(frames(5), 5) << "the running game is not disturbed";
}

TEST_F(NativeGameJvmTest, BadStartArgumentsFailCleanlyAndTheNextStartWorks) {
    EXPECT_FALSE(hostBool("start", "(Ljava/lang/String;Ljava/lang/String;II)Z",
                          text(dir_.string()), text("/nonexistent/assets"), jint{kWidth},
                          jint{kHeight}));
    EXPECT_FALSE(hostBool("start", "(Ljava/lang/String;Ljava/lang/String;II)Z", nullptr,
                          text(ZINTRA_ASSET_DIR), jint{kWidth}, jint{kHeight}));
    EXPECT_FALSE(start(dir_, 0, kHeight));
    EXPECT_FALSE(start(dir_, kWidth, 1 << 20));
    {
        // Memory runs out in the middle of the launch: the entry answers false, nothing stays
        // half started.
        jvmtest::AllocationLimit limit(4096);
        EXPECT_FALSE(start());
    }
    EXPECT_FALSE(NativeGame::shared().isRunning());
    ASSERT_TRUE(start());
    EXPECT_EQ(frames(3), 3);
}

// Life-cycle calls from a thread that did not start the game would touch its state under the
// engine's feet: refused, with one line.
TEST_F(NativeGameJvmTest, ACallFromAnotherThreadIsRefused) {
    ASSERT_TRUE(start());
    frames(2);
    EXPECT_FALSE(hostBool("frameFromAnotherThread", "()Z"));
    EXPECT_FALSE(hostBool("frameFromAnotherThread", "()Z"));
    const Lines lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gameFrame"), std::string::npos) << lines[0];
    EXPECT_EQ(frames(2), 2);
}

// Shut down, then a whole run on a render thread of the host's own, on another folder: it starts
// as a new process would, and its requests come on that thread.
TEST_F(NativeGameJvmTest, AShutDownGameStartsAgainOnAnotherThread) {
    ASSERT_TRUE(start(dir_ / "one"));
    host("answerInit", "(Z)V", jboolean{JNI_TRUE});
    frames(10);
    ASSERT_TRUE(MYGAMESAPCE::getIsTurnPP());
    host("shutdown", "()V");
    EXPECT_FALSE(MYGAMESAPCE::getIsTurnPP()) << "the next run waits for its own SDK answer";
    takeCalls();
    EXPECT_TRUE(hostBool("runOnRenderThread", "(Ljava/lang/String;Ljava/lang/String;III)Z",
                         text((dir_ / "two").string()), text(ZINTRA_ASSET_DIR), jint{kWidth},
                         jint{kHeight}, jint{20}));
    const Lines calls = takeCalls();
    EXPECT_EQ(count(calls, "moxuInit"), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "two" / "UserDefault.sqlite"));
}

}  // namespace
