// Director: design-resolution sizes, stepping of the virtual clock, pause, scenes, clock service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>

#include "engine/actions/Actions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Layer.h"
#include "engine/core/SceneTestBase.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Exercises the director on a virtual clock: a test puts nodes under the running scene, steps
// frames of at most 1/60 s and compares what ran, when and in which order. The cases cover sizes,
// the order of tasks, timers and actions within a frame, and the moment a replaced scene is let
// go. The fixture resets the director before and after each test, so scenes and time don't carry
// over. The clock tests at the end need no director; they swap the time source and the process's
// time zone and put both back.
class DirectorTest : public zen::testing::SceneTestBase {};

TEST_F(DirectorTest, FixedWidthPolicyGivesTheVisibleHeightFromTheAspect) {
    struct Case {
        Size frame, visible;
    };
    // The width stays 720 and the height follows the frame: 720 × 2340 / 1080 = 1560 and 720 ×
    // 2048 / 1536 = 960. The design height of 1280 comes out only for the 9:16 frame.
    const Case cases[] = {
        {{1080, 2340}, {720, 1560}},
        {{1536, 2048}, {720, 960}},
        {{1080, 1920}, {720, 1280}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame);
        director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        EXPECT_EQ(director()->getVisibleSize(), c.visible);
        EXPECT_EQ(director()->getWinSize(), c.visible);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    }
    // Frame pixels (y down) to design units (y up).
    director()->setFrameSize({1080, 2340});
    // One unit is 1080 / 720 = 1.5 pixels, so x is 540 / 1.5 = 360 and y is 1560 − 2340 / 1.5 = 0.
    // The new frame size alone must update this, as the loop left the director at 1080 × 1920.
    EXPECT_EQ(director()->frameToDesign({540, 2340}), Vec2(360, 0));
    EXPECT_EQ(director()->frameToDesign({0, 0}), Vec2(0, 1560));
}

TEST_F(DirectorTest, WindowSizedScenesAndLayersFollowAResize) {
    Layer* backdrop = Layer::create();
    Layer* dimmer = Layer::create();
    // Five times 720 × 1280 is 3600 × 6400, a size unlike the window's, which the resizes below
    // must leave alone.
    dimmer->setContentSize(director()->getWinSize() * 5);
    Node* holder = addProbe();
    holder->setContentSize({100, 100});
    holder->addChild(backdrop);
    scene->addChild(dimmer);
    RefPtr<Layer> offScene = Layer::create();

    director()->setFrameSize({1080, 2340});
    EXPECT_EQ(scene->getContentSize(), Size(720, 1560));
    EXPECT_EQ(backdrop->getContentSize(), Size(720, 1560)) << "nested window-sized layers follow too";
    EXPECT_EQ(dimmer->getContentSize(), Size(3600, 6400)) << "a layer sized on purpose keeps its size";
    EXPECT_EQ(holder->getContentSize(), Size(100, 100));
    EXPECT_EQ(offScene->getContentSize(), Size(720, 1280)) << "only the running scene is walked";

    director()->setDesignResolutionSize(360, 640, ResolutionPolicy::FixedWidth);
    // A changed design size is followed too: 360 × 2340 / 1080 = 780.
    EXPECT_EQ(scene->getContentSize(), Size(360, 780));
    EXPECT_EQ(backdrop->getContentSize(), Size(360, 780));
}

TEST_F(DirectorTest, AdvanceSplitsIntoEqualStepsOfAtMostOneSixtieth) {
    std::vector<float> steps;
    ProbeNode* n = addProbe();
    n->schedule([&](float dt) { steps.push_back(dt); }, 0, "steps");
    struct Case {
        double seconds;
        size_t count;
    };
    // The count is the time in sixtieths, rounded up: 0.02 s is 1.2 frames, so it takes two steps.
    // At 1.0 / 60 and 1.0 the division comes out whole, and a tiny rounding error must not add a
    // further step.
    for (const Case& c : {Case{0.05, 3}, Case{0.02, 2}, Case{1.0 / 60, 1}, Case{1.0, 60}}) {
        steps.clear();
        director()->advance(c.seconds);
        ASSERT_EQ(steps.size(), c.count) << c.seconds;
        double total = 0;
        for (float dt : steps) {
            EXPECT_LE(dt, Director::kMaxStep + 1e-7f);
            total += dt;
        }
        EXPECT_NEAR(total, c.seconds, 1e-6);
    }
}

TEST_F(DirectorTest, QueuedTasksRunFirstAndTheirActionsStepOneFrameLater) {
    std::vector<std::string> events;
    ProbeNode* n = addProbe();
    MainThreadQueue::shared().post([&] {
        events.push_back("task@" + std::to_string(director()->getFrameCount()));
        // Started by the task in frame 1, yet first stepped in frame 2, although a plain call
        // takes no time.
        scene->runAction(call([&] { events.push_back("action@" + std::to_string(director()->getFrameCount())); }));
    });
    n->scheduleOnce([&](float) { events.push_back("timer@" + std::to_string(director()->getFrameCount())); }, 0,
                    "once");
    // The third frame shows that none of the three runs a second time.
    director()->advance(3.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"task@1", "timer@1", "action@2"}));
}

// What a timer, an update or an action throws costs one log line per throw: the rest of the frame
// still runs (a later timer, another node's action, the pool's release), a repeating callback keeps
// its schedule, and an action that threw is dropped instead of failing again every frame.
TEST_F(DirectorTest, AThrowingTimerUpdateOrActionCostsOneLineAndTheFrameGoesOn) {
    using Install = std::function<void(ProbeNode*, int&)>;
    struct Case {
        const char* name;
        Install install;
        // Also the number of log lines expected, since each throw writes one.
        int callsInThreeFrames;
    };
    const Case cases[] = {
        {"per-frame timer",
         [](ProbeNode* n, int& calls) {
             // The comma operator counts the call before the throw leaves the lambda.
             n->schedule([&calls](float) { ++calls, throw std::runtime_error("tick failed"); }, 0,
                         "tick");
         },
         3},
        {"one-shot timer",
         [](ProbeNode* n, int& calls) {
             n->scheduleOnce([&calls](float) { ++calls, throw std::runtime_error("once failed"); },
                             0, "once");
         },
         1},
        {"per-frame update, non-standard throw",
         [](ProbeNode* n, int& calls) {
             // An int isn't a std::exception, so a handler for that type alone would let it escape
             // from the frame.
             director()->getScheduler().scheduleUpdate([&calls](float) { ++calls, throw 7; }, n, 0,
                                                       false);
         },
         3},
        {"call inside a sequence",
         [](ProbeNode* n, int& calls) {
             // The one-second delay would keep this sequence running past the three frames if the
             // failed call didn't end it.
             n->runAction(seq(call([&calls] { ++calls, throw std::runtime_error("call failed"); }),
                              delay(1)));
         },
         1},
        {"forever",
         [](ProbeNode* n, int& calls) {
             // The delay is shorter than a frame, so a loop that survived its throw would come
             // round and throw again within the three frames.
             n->runAction(
                 forever(seq(call([&calls] { ++calls, throw std::logic_error("loop failed"); }),
                             delay(0.01f))));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        ProbeNode* thrower = addProbe();
        // Added after the thrower, and its timer and action are registered later too, so they show
        // whether work behind the throw still gets its turn.
        ProbeNode* other = addProbe();
        int calls = 0;
        c.install(thrower, calls);
        bool laterTimer = false, otherAction = false, orphanDestroyed = false;
        other->scheduleOnce([&](float) { laterTimer = true; }, 0, "later");
        other->runAction(call([&] { otherAction = true; }));
        ProbeNode::create()->destroyed = &orphanDestroyed;  // nobody adopts it: freed at frame end

        frame();
        EXPECT_TRUE(laterTimer);
        EXPECT_TRUE(orphanDestroyed);
        frame();
        EXPECT_TRUE(otherAction);
        frame();
        EXPECT_EQ(calls, c.callsInThreeFrames);
        // The timer and update rows start no action and pass this anyway; for the two action rows
        // it shows that the whole action went, not just the failed step.
        EXPECT_EQ(director()->getActionManager().getNumberOfRunningActions(thrower), 0u);
        ASSERT_EQ(logLines.size(), size_t(c.callsInThreeFrames));
        for (const std::string& line : logLines)
            EXPECT_NE(line.find("threw"), std::string::npos) << line;
        // A repeating thrower left in the scene would go on logging during the next row and spoil
        // its line count.
        thrower->removeFromParent();
        other->removeFromParent();
        frame();
    }
}

// Of the 20 s passed in here only 0.5 + 0.5 s count, so the one-second delay ends on the last
// advance.
TEST_F(DirectorTest, PausedTimeIsNotReplayed) {
    int calls = 0;
    scene->runAction(seq(delay(1.0f), call([&] { ++calls; })));
    director()->advance(0.5);
    director()->pause();
    director()->advance(10);
    EXPECT_EQ(calls, 0);
    director()->resume();
    director()->mainLoop(9.0f);  // the real loop's first frame after resume measured the pause
    EXPECT_EQ(calls, 0);
    director()->advance(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, SceneReplacedDuringAFrameSwitchesAtItsEnd) {
    RefPtr<ProbeNode> oldChild = ProbeNode::create();
    scene->addChild(oldChild);
    RefPtr<Scene> next = Scene::create();
    Scene* seenInFrame = nullptr;
    scene->runAction(call([&] {
        director()->replaceScene(next.get());
        // Read inside the frame, because by the time frame() returns the switch has already
        // happened.
        seenInFrame = director()->getRunningScene();
    }));
    frame();
    EXPECT_EQ(seenInFrame, scene.get());
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(oldChild->exits, 1);
}

TEST_F(DirectorTest, SceneReplacedFromATouchHandlerOutlivesTheHandler) {
    // Input arrives between frames, so the switch happens at once, under the handler's feet.
    bool destroyed = false;
    ProbeNode* button = addProbe();
    button->destroyed = &destroyed;
    auto* tap = EventListenerTouchOneByOne::create();
    tap->onTouchBegan = [&](Touch*, Event*) {
        director()->replaceScene(Scene::create());
        button->setOpacity(9);  // the handler goes on using its node
        return true;
    };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(tap, button);
    scene = nullptr;  // the Director holds the only reference now
    frame();          // the button's creation hold is gone too
    director()->getEventDispatcher().dispatchTouchBegan(0, {1, 1});
    // The director has already moved to the new scene, but the old one is kept until a frame ends;
    // only that makes it valid to read the button on the next line.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(button->getOpacity(), 9);
    frame();
    EXPECT_TRUE(destroyed) << "released with the old scene at the end of the next frame";
}

TEST_F(DirectorTest, ResetDropsSceneActionsAndListenersAndTime) {
    int calls = 0;
    scene->runAction(seq(delay(0.1f), call([&] { ++calls; })));
    director()->advance(0.05);
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalTime(), 0);
    // The reset came halfway through the 0.1 s delay, so a surviving action would fire now. The
    // fixture's reference still keeps the old scene alive, so it isn't the scene's destruction
    // that stops the action.
    director()->advance(1);
    EXPECT_EQ(calls, 0);
}

// Saves TZ before each test and restores it afterwards, because the zone belongs to the whole
// process and would shift local times in later tests.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string, since a later setenv may invalidate the pointer getenv returned.
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        Clock::resetNowSource();
    }
    // tzset makes the C library read TZ again; localtime_r isn't obliged to do that by itself.
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::string savedTz_;
    // Tells an unset TZ from an empty one, as savedTz_ is empty in both cases.
    bool hadTz_ = false;
};

TEST_F(ClockTest, NowSourceIsReplaceableAndMidnightIsLocal) {
    Clock::setNowSource([] { return 1700000000.25; });  // 2023-11-14 22:13:20.25 UTC
    EXPECT_DOUBLE_EQ(Clock::now(), 1700000000.25);
    useZone("UTC0");
    // 22:13:20 is 80000 s into the day, and 1700000000 − 80000 = 1699920000.
    EXPECT_DOUBLE_EQ(Clock::todayMidnight(), 1699920000.0);
    // POSIX zone strings count hours west of UTC as positive, so local midnight comes five hours
    // after the UTC one.
    useZone("EST5");  // 17:13 local, same day
    EXPECT_DOUBLE_EQ(Clock::todayMidnight(), 1699920000.0 + 5 * 3600);
    useZone("JST-9");  // 07:13 the next day
    // The local date is already the 15th, and its midnight falls at 15:00 UTC on the 14th.
    EXPECT_DOUBLE_EQ(Clock::todayMidnight(), 1699920000.0 + 24 * 3600 - 9 * 3600);
    // 0.4 s before a local midnight still belongs to the old day.
    useZone("UTC0");
    // 1700006400 is 1699920000 + 86400, the next midnight. Rounding to the nearest second first
    // would land on it and give the wrong day.
    EXPECT_DOUBLE_EQ(Clock::localMidnight(1700006400.0 - 0.4), 1699920000.0);
    EXPECT_DOUBLE_EQ(Clock::localMidnight(1700006400.0), 1700006400.0);
    Clock::resetNowSource();
    EXPECT_GT(Clock::now(), 1700000000.0);
}

}  // namespace
