// Weak handles to nodes: null once the node is destroyed, so late callbacks can tell.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/SceneTestBase.h"
#include "engine/core/WeakPtr.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// The weak handles are checked against ProbeNode's destroyed flag, which tells a node that was
// merely removed from one that is really gone.
class WeakPtrTest : public zen::testing::SceneTestBase {};

TEST_F(WeakPtrTest, NullOnlyOnceTheNodeIsDestroyedAndEveryCopyAgrees) {
    bool destroyed = false;
    ProbeNode* popup = addProbe();
    popup->destroyed = &destroyed;
    const WeakPtr<ProbeNode> weak(popup);
    const WeakPtr<ProbeNode> copy = weak;
    const WeakPtr<Node> asBase = weak;
    // The temporary RefPtr gives up its reference at the end of this line, so the handle made from
    // it does not keep the popup alive.
    const WeakPtr<ProbeNode> fromStrong{RefPtr<ProbeNode>(popup)};
    const std::weak_ptr<const void> owner = popup->lifetime();  // what the services hold

    popup->removeFromParent();
    EXPECT_EQ(weak.get(), popup) << "removed but kept until the end of the frame";
    frame();
    ASSERT_TRUE(destroyed);
    for (const WeakPtr<ProbeNode>* w : {&weak, &copy, &fromStrong}) {
        EXPECT_EQ(w->get(), nullptr);
        EXPECT_FALSE(*w);
        EXPECT_EQ(w->lock(), nullptr);
    }
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_TRUE(owner.expired());
    // A handle made without a node, or from a null pointer, reads as null just like an expired
    // one.
    EXPECT_EQ(WeakPtr<Node>().get(), nullptr);
    EXPECT_EQ(WeakPtr<Node>(static_cast<Node*>(nullptr)).get(), nullptr);
}

TEST_F(WeakPtrTest, LateCallbacksOfAClosedViewDoNothing) {
    // A host answer and a timer on another node both outlive the popup that asked for them.
    ProbeNode* popup = addProbe();
    int reached = 0;
    // The closure holds a weak handle and no RefPtr, so a waiting answer does not prolong the
    // popup's life. It asks for the node at the time of the call.
    auto answer = [view = WeakPtr<ProbeNode>(popup), &reached] {
        if (ProbeNode* p = view.get()) {
            p->setOpacity(1);
            ++reached;
        }
    };
    // The action runs on the scene, so removing the popup does not stop it: the callback really is
    // called and has to find null.
    scene->runAction(seq(delay(0.5f), call(answer)));
    popup->removeFromParent();
    frame();
    // Posted when the popup is already freed. Advancing by 1 s then covers both this task and the
    // 0.5 s timer.
    MainThreadQueue::shared().post(answer);
    director()->advance(1);
    EXPECT_EQ(reached, 0);
}

TEST_F(WeakPtrTest, LockKeepsTheNodeForACallThatRemovesIt) {
    bool destroyed = false;
    RefPtr<ProbeNode> held = ProbeNode::create();
    held->destroyed = &destroyed;
    scene->addChild(held);
    const WeakPtr<ProbeNode> weak(held);
    held = nullptr;
    frame();  // the scene is now the only owner
    {
        RefPtr<ProbeNode> self = weak.lock();
        ASSERT_TRUE(self);
        // The scene lets go here and the frame settles what was pending, which leaves self as the
        // last owner. The node is then freed as the block ends, with no further frame.
        self->removeFromParent();
        frame();
        EXPECT_FALSE(destroyed) << "the lock is an owner";
        self->setOpacity(3);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(weak);
}

}  // namespace
