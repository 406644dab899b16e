// Scheduled callbacks: intervals with a count and delay, one-shots, per-frame updates, pausing.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Schedules callbacks on nodes and steps the virtual clock to see when they fire and how much time
// they are given. Timers belong to their node: they wait while it is outside the running scene and
// go away when it is removed with cleanup. Named timers can be dropped by key, even from inside a
// running callback.
class SchedulerTest : public zen::testing::SceneTestBase {};

// Adds up the frame times handed to the per-frame update and counts the calls.
class Ticker : public ProbeNode {
public:
    static Ticker* create() { return createNode<Ticker>(); }
    void update(float dt) override {
        total += dt;
        ++calls;
    }
    double total = 0;
    int calls = 0;
};

TEST_F(SchedulerTest, IntervalWithCountAndDelay) {
    ProbeNode* tip = addProbe();
    std::vector<uint64_t> frames;
    // Three calls in all, the first after the 0.5 s delay and the rest one second apart: 0.5, 1.5
    // and 2.5 s are frames 30, 90 and 150. The timer then removes itself.
    tip->schedule([&](float) { frames.push_back(director()->getFrameCount()); }, 1.0f, 3, 0.5f, "countdown");
    director()->advance(5);
    EXPECT_EQ(frames, (std::vector<uint64_t>{30, 90, 150}));
    EXPECT_FALSE(tip->isScheduled("countdown"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthers) {
    ProbeNode* n = addProbe();
    int ticks = 0, other = 0;
    // Registered before the other timer, so it goes first when both are due at 2.0 s.
    n->schedule([&](float) { ++other; }, 0.5f, "other");
    n->schedule(
        [&](float) {
            if (++ticks == 2) {
                n->unschedule("tick");
                n->unschedule("other");
            }
        },
        1.0f, "tick");
    director()->advance(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(other, 4) << "0.5, 1.0, 1.5 and the one at 2.0 that ran before tick";
}

TEST_F(SchedulerTest, UpdatesGetFrameTimeAndPauseOutsideTheRunningScene) {
    RefPtr<Ticker> wheel = Ticker::create();
    wheel->scheduleUpdate();
    director()->advance(1);
    EXPECT_EQ(wheel->calls, 0) << "not in the running scene";
    scene->addChild(wheel);
    // Both step sizes are exact in binary, so their sum can be compared without a tolerance.
    director()->step(0.25f);
    director()->step(0.5f);
    EXPECT_DOUBLE_EQ(wheel->total, 0.75);
    // Without cleanup the update stays scheduled but gets no calls while the node is out of the
    // scene.
    wheel->removeFromParentAndCleanup(false);
    director()->advance(1);
    EXPECT_EQ(wheel->calls, 2);
    scene->addChild(wheel);
    // Unscheduled before the next frame, so coming back into the scene brings no further call.
    wheel->unscheduleUpdate();
    director()->advance(1);
    EXPECT_EQ(wheel->calls, 2);
}

TEST_F(SchedulerTest, EveryFrameTimerGetsTheFrameTimeFromItsFirstCall) {
    // Wherever it is scheduled from, the first call is handed the whole frame it runs in.
    ProbeNode* n = addProbe();
    std::vector<float> between, inside, beforeEntry;
    n->schedule([&](float dt) { between.push_back(dt); }, 0.0f, "between");
    // The action runs in the first step and adds its timer there, too late for that frame, so the
    // timer's first call gets the full 0.25 s of the second.
    n->runAction(call([&] { n->schedule([&](float dt) { inside.push_back(dt); }, 0.0f, "inside"); }));
    RefPtr<ProbeNode> late = ProbeNode::create();
    late->schedule([&](float dt) { beforeEntry.push_back(dt); }, 0.0f, "entry");
    director()->step(0.1f);
    scene->addChild(late);
    director()->step(0.25f);
    EXPECT_EQ(between, (std::vector<float>{0.1f, 0.25f}));
    EXPECT_EQ(inside, (std::vector<float>{0.25f})) << "scheduled during frame 1, first called in frame 2";
    EXPECT_EQ(beforeEntry, (std::vector<float>{0.25f})) << "time outside the running scene does not count";
}

TEST_F(SchedulerTest, OneShotAndCleanupOnRemoval) {
    ProbeNode* n = addProbe();
    int once = 0, removed = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.2f, "once");
    ProbeNode* gone = addProbe();
    gone->scheduleOnce([&](float) { ++removed; }, 0.2f, "later");
    // Removal cleans up the node's timers, so this one-shot never becomes due.
    gone->removeFromParent();
    director()->advance(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(removed, 0);
}

}  // namespace
