// Custom events by name: delivery, removal by name, changes made while dispatching, and
// listeners bound to a node that leave with it.
#include <gtest/gtest.h>

#include "engine/core/SceneTestBase.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Listeners write into log, so comparing it checks both who was called and in which order. It is
// separate from the base class's logLines, which collects the engine's own warnings.
class CustomEventTest : public zen::testing::SceneTestBase {
protected:
    EventDispatcher& events() { return director()->getEventDispatcher(); }
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(CustomEventTest, DeliversByNameAndRemovalByNameIsHarmlessWhenEmpty) {
    // Two listeners share this name and are called in the order of adding, so "home" comes before
    // "play".
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom* e) { log.push_back("home:" + e->getEventName()); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom*) { log.push_back("play"); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("theme"); });
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    events().dispatchCustomEvent("nobody listens");
    EXPECT_EQ(log, (Strings{"home:COUTOM_EVENT_UPDATE_GEMS", "play"}));

    // Nobody listens to this name, so the call changes nothing. The next one removes both gem
    // listeners and leaves the theme listener alone.
    events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_MODE");
    events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_GEMS");
    log.clear();
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    EXPECT_EQ(log, (Strings{"theme"}));
}

TEST_F(CustomEventTest, ListenersAddedOrRemovedWhileDispatching) {
    // Both pointers are declared before the lambdas, which capture them by reference and read them
    // only during the dispatch, when both are set.
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = nullptr;
    first = events().addCustomEventListener("E", [&](EventCustom*) {
        log.push_back("first");
        events().removeEventListener(first);   // itself
        // second is due in this same round, so the dispatcher must notice the removal before it
        // gets there.
        events().removeEventListener(second);  // one not called yet
        // Added in the middle of a round, it waits for the next one. By then it is the sole
        // listener, so the second dispatch logs just "new".
        events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("new"); });
    });
    second = events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("second"); });
    events().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Strings{"first"}));
    log.clear();
    events().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Strings{"new"}));
}

TEST_F(CustomEventTest, ScreenSwapRemovesOldListenersBeforeAddingNew) {
    // Exit of one screen removes by name, then the next screen adds its own under the same name.
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("old"); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) {
        // This removes the running listener too. The lines after it still use its captures, so the
        // closure must live until its call returns.
        events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_THEME");
        events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("new"); });
        log.push_back("swap");
    });
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    // The first dispatch gives "old" and "swap", the second gives "new".
    EXPECT_EQ(log, (Strings{"old", "swap", "new"}));
}

TEST_F(CustomEventTest, NodeBoundListenerHearsWhileItsNodeIsAliveWhereverTheNodeIs) {
    ProbeNode* view = addProbe();
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom* e) {
        log.push_back(e->getCurrentTarget() == view ? "view" : "other target");
    }, view);
    // The general call for node-bound listeners binds a custom listener in the same way as the
    // third argument above.
    auto* viaNode = EventListenerCustom::create("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom*) { log.push_back("old api"); });
    events().addEventListenerWithSceneGraphPriority(viaNode, view);
    // Owns the view after its removal below, so that the third dispatch still has a live node to
    // report to.
    RefPtr<Node> keep = view;

    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    // Visibility does not matter for custom events, unlike for touches.
    view->setVisible(false);
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    view->removeFromParentAndCleanup(false);  // detached for re-parenting: not running, still alive
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    // Three dispatches with two listeners each make six entries: shown, hidden and detached give
    // the same result.
    EXPECT_EQ(log, (Strings{"view", "old api", "view", "old api", "view", "old api"}));
    EXPECT_TRUE(logLines.empty()) << "binding a custom listener to a node is normal, not a warning";
}

TEST_F(CustomEventTest, NodeBoundListenerLeavesWithItsNode) {
    struct Case {
        const char* how;
        std::function<void(Node*)> close;
    };
    // The scene change stands last because addProbe keeps adding to the fixture's scene, which is
    // no longer the running one afterwards.
    const Case cases[] = {
        {"removed", [](Node* n) { n->removeFromParent(); }},
        {"parent removed", [](Node* n) { n->getParent()->removeFromParent(); }},
        {"cleaned up", [](Node* n) { n->cleanup(); }},
        {"scene replaced", [](Node*) { Director::getInstance()->replaceScene(Scene::create()); }},
    };
    for (const Case& c : cases) {
        log.clear();
        // The view sits one level down, so that the second case can remove an ancestor instead of
        // the view itself.
        Node* wrapper = addProbe();
        Node* view = addProbe(wrapper);
        events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("view"); }, view);
        // Bound to no node, it must be heard in each case. That shows the event did go out and the
        // view's silence is not a lost dispatch.
        events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("global"); });
        c.close(view);
        // No frame runs in between: the listener has to leave when the view is closed, not later
        // when it is freed.
        events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
        EXPECT_EQ(log, (Strings{"global"})) << c.how;
        // Drops the global listener, which would otherwise be heard twice in the next case.
        events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_THEME");
    }
}

TEST_F(CustomEventTest, DestroyedNodeTakesItsListenerAlong) {
    bool destroyed = false;
    {
        RefPtr<ProbeNode> view = ProbeNode::create();  // never in a scene
        view->destroyed = &destroyed;
        // Binding does not keep the node alive: the RefPtr ends with the block and the node is
        // destroyed although its listener was registered.
        events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("view"); }, view.get());
    }
    frame();
    ASSERT_TRUE(destroyed);
    // Counted before the next dispatch, so the listener left with the node and was not merely
    // skipped later.
    EXPECT_EQ(events().listenerCount(), 0u);
    events().dispatchCustomEvent("E");
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomEventTest, ListenerClosingItsViewSilencesTheViewsOtherListeners) {
    ProbeNode* view = addProbe();
    events().addCustomEventListener("E", [&](EventCustom*) {
        log.push_back("close");
        // Both listeners belong to the view, so the second falls silent within the round that is
        // already running. The view itself is freed only when the frame ends.
        view->removeFromParent();
    }, view);
    events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("late"); }, view);
    events().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Strings{"close"}));
}

TEST_F(CustomEventTest, BindingToANullNodeAddsNothing) {
    EventListenerCustom* l = events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("heard"); }, nullptr);
    // The caller still gets a listener object and need not check for null, but the dispatcher does
    // not know it.
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isRegistered());
    events().dispatchCustomEvent("E");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(logLines, (Strings{"events: custom listener for 'E' without its node; not added"}));
}

}  // namespace
