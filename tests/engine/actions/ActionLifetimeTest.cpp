// Actions and their node: self-removal inside a step, cleanup, callbacks that stop their action.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Removes or stops nodes at awkward moments, from inside the very action step that is driving
// them, and checks who is still alive and which later calls run. Probe nodes report their
// destruction through a pointer to a local flag. Removing a node mid-sequence lets that sequence
// finish its step, while stopping the actions or cleaning up another node cancels what has not yet
// run.
class ActionLifetimeTest : public zen::testing::SceneTestBase {};

TEST_F(ActionLifetimeTest, NodeRemovingItselfStaysAliveUntilTheStepEndsAndLaterCallsStillRun) {
    bool destroyed = false;
    ProbeNode* star = addProbe();
    star->destroyed = &destroyed;
    std::vector<std::string> events;
    // The removal and the call take no time, so both run in the step that ends the delay, and the
    // call sees a node that is detached but not yet freed.
    star->runAction(seq(delay(0.1f), removeSelf(), call([&] {
                            events.push_back(destroyed ? "dead" : "alive");
                            events.push_back(star->getParent() ? "attached" : "detached");
                            star->setOpacity(7);  // touching the removed node must be safe
                        })));
    director()->advance(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"alive", "detached"}));
    EXPECT_TRUE(destroyed) << "freed once the step is over";
}

TEST_F(ActionLifetimeTest, CallbackRemovingItsOwnNodeFromTheParent) {
    // The view-stack pattern: the last call of a toast's script removes the toast's wrapper.
    Node* wrapper = addProbe();
    ProbeNode* toast = addProbe(wrapper);
    bool destroyed = false;
    toast->destroyed = &destroyed;
    int after = 0;
    // Removing the wrapper takes the toast with it, yet the third part still runs because it
    // belongs to the same step.
    toast->runAction(seq(scaleTo(0.2f, 1.0f), call([&] { scene->removeChild(wrapper); }), call([&] { ++after; })));
    director()->advance(0.5);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionLifetimeTest, ActionsDieWithTheirNode) {
    int calls = 0;
    {
        RefPtr<ProbeNode> n = ProbeNode::create();
        scene->addChild(n);
        n->runAction(seq(delay(0.5f), call([&] { ++calls; })));
        // Removal cleans up the node's actions, and leaving the scope drops the last local
        // reference, so the call due at 0.5 s never comes.
        n->removeFromParent();
    }
    director()->advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionLifetimeTest, CallThatStopsAllActionsOfItsNode) {
    ProbeNode* n = addProbe();
    int before = 0, after = 0;
    n->runAction(forever(seq(call([&] {
                                 ++before;
                                 // Stopping from the first call ends the whole endless loop: the
                                 // delay after it is not entered and no second pass starts.
                                 n->stopAllActions();
                             }),
                             delay(0.1f), call([&] { ++after; }))));
    director()->advance(1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionLifetimeTest, NodesFreedMidStepDoNotDisturbOtherNodesActions) {
    ProbeNode* a = addProbe();
    ProbeNode* b = addProbe();
    int bCalls = 0;
    // Both delays end in the same frame. The action on a was started first and steps first, so it
    // removes b before b's call is due.
    a->runAction(seq(delay(0.1f), call([&] { b->removeFromParent(); })));
    b->runAction(seq(delay(0.1f), call([&] { ++bCalls; })));
    ProbeNode* c = addProbe();
    // Started last, this move shows that the stepping goes on past the removed node and still
    // reaches its exact end.
    c->runAction(moveBy(0.2f, {20, 0}));
    director()->advance(0.3);
    EXPECT_EQ(bCalls, 0) << "b was removed with cleanup before its turn";
    EXPECT_EQ(c->getPosition(), Vec2(20, 0));
}

}  // namespace
