// Single-touch dispatch: front-most first, claiming and swallowing, began/ended pairing, safety.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Layer.h"
#include "engine/core/SceneTestBase.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using namespace zen;

namespace {

// The tests send touches straight to the dispatcher and compare the recorded phases. Two things
// decide who hears a touch: the place of the listener's node in the drawing order, and whether a
// listener in front both claims and swallows it. The moved, ended and cancelled phases follow the
// claims made in began, not a new search.
class TouchDispatchTest : public zen::testing::SceneTestBase {
protected:
    EventDispatcher& events() { return director()->getEventDispatcher(); }

    // A listener on `node` that records every phase under `name`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is captured by value, since the handlers run long after listen has returned.
        // The result of began is the claim.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    // One whole touch with id 0. It begins at x = 10 and ends at x = 12, so a handler can show
    // which position it was given.
    void tap() {
        events().dispatchTouchBegan(0, {10, 10});
        events().dispatchTouchMoved(0, {12, 10});
        events().dispatchTouchEnded(0, {12, 10});
    }

    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(TouchDispatchTest, FrontMostNodeHearsFirstAndHiddenOrDetachedNodesNotAtAll) {
    Node* low = addProbe(nullptr, 1);
    Node* high = addProbe(nullptr, 2);
    Node* childOfHigh = addProbe(high, 0);
    // A child with negative z lies behind its own parent, so it hears the touch after high but
    // still before low.
    Node* behindHigh = addProbe(high, -1);
    Node* hiddenParent = addProbe(nullptr, 3);
    hiddenParent->setVisible(false);
    // Visible itself, but its parent is hidden, and that is enough to keep touches away.
    Node* underHidden = addProbe(hiddenParent, 0);
    RefPtr<Node> detached = Node::create();
    // Nobody claims or swallows here, so one began reaches each listener that can hear at all and
    // the log gives the full order.
    for (auto [node, name] : {std::pair<Node*, const char*>{low, "low"}, {high, "high"}, {childOfHigh, "child"},
                              {behindHigh, "behind"}, {underHidden, "underHidden"}, {detached.get(), "detached"}})
        listen(node, name, false, false);
    events().dispatchTouchBegan(0, {1, 1});
    EXPECT_EQ(log, (Strings{"child.began", "high.began", "behind.began", "low.began"}));
}

TEST_F(TouchDispatchTest, EqualZOrdersByArrivalAndRaisedZReorders) {
    Node* first = addProbe(nullptr, 1);
    Node* second = addProbe(nullptr, 1);
    listen(first, "first", false, false);
    listen(second, "second", false, false);
    // With equal z the node added later is in front, so "second" hears first.
    events().dispatchTouchBegan(0, {1, 1});
    first->setLocalZOrder(7);
    // A new id makes this a separate touch, as the first one was never ended. With z 7 "first" is
    // now in front.
    events().dispatchTouchBegan(1, {1, 1});
    EXPECT_EQ(log, (Strings{"second.began", "first.began", "first.began", "second.began"}));
}

// Swallowing takes effect only together with a claim: in the last case top wants to swallow but
// does not claim, so the touch reaches bottom and only bottom hears the rest.
TEST_F(TouchDispatchTest, ClaimingAndSwallowing) {
    struct Case {
        bool topClaims, topSwallows;
        Strings expected;
    };
    const Case cases[] = {
        {true, true, {"top.began", "top.moved", "top.ended"}},
        {true, false, {"top.began", "bottom.began", "top.moved", "bottom.moved", "top.ended", "bottom.ended"}},
        {false, true, {"top.began", "bottom.began", "bottom.moved", "bottom.ended"}},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh director, so no listener of the last one is left. The
        // fixture's scene is replaced as well, because addProbe adds to it.
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        log.clear();
        listen(addProbe(nullptr, 0), "bottom", true, true);
        listen(addProbe(nullptr, 1), "top", c.topClaims, c.topSwallows);
        tap();
        EXPECT_EQ(log, c.expected) << c.topClaims << c.topSwallows;
    }
}

TEST_F(TouchDispatchTest, RestOfATouchGoesOnlyToItsClaimants) {
    Node* node = addProbe();
    listen(node, "a", true, true);
    events().dispatchTouchMoved(0, {1, 1});  // no touch began: nobody hears it
    events().dispatchTouchEnded(0, {1, 1});
    EXPECT_TRUE(log.empty());

    events().dispatchTouchBegan(0, {1, 1});
    node->setVisible(false);  // hiding after the claim does not break the pairing
    events().dispatchTouchEnded(0, {1, 1});
    EXPECT_EQ(log, (Strings{"a.began", "a.ended"}));

    log.clear();
    node->setVisible(true);
    // Id 0 can be used again once its touch has ended. Cancelling closes a touch as ended does,
    // but through the other handler.
    events().dispatchTouchBegan(0, {1, 1});
    events().dispatchTouchCancelled(0, {1, 1});
    EXPECT_EQ(log, (Strings{"a.began", "a.cancelled"}));
}

TEST_F(TouchDispatchTest, ClaimantRemovedBeforeTheEndHearsNothingMore) {
    Node* popup = addProbe(nullptr, 5);
    listen(popup, "popup", true, true);
    events().dispatchTouchBegan(0, {1, 1});
    popup->removeFromParent();
    // The listener goes at the removal itself, although it still holds the claim on touch 0.
    EXPECT_EQ(events().listenerCount(), 0u) << "listeners leave with their node";
    frame();  // the node is freed now
    // The claimant's node no longer exists, so the dispatcher must have forgotten the claim and
    // must not reach for it.
    events().dispatchTouchMoved(0, {2, 2});
    events().dispatchTouchEnded(0, {2, 2});
    EXPECT_EQ(log, (Strings{"popup.began"}));

    // Detached without cleanup (kept for re-parenting): out of the running scene, so deaf too.
    log.clear();
    RefPtr<Node> card = addProbe(nullptr, 5);
    listen(card.get(), "card", true, true);
    events().dispatchTouchBegan(0, {1, 1});
    // A touch listener needs its node in the running scene. A custom-event listener differs: it
    // goes on hearing while its node is detached.
    card->removeFromParentAndCleanup(false);
    events().dispatchTouchMoved(0, {2, 2});
    events().dispatchTouchEnded(0, {2, 2});
    EXPECT_EQ(log, (Strings{"card.began"}));
}

TEST_F(TouchDispatchTest, ListenersAddedOrRemovedDuringADispatch) {
    Node* top = addProbe(nullptr, 2);
    Node* bottom = addProbe(nullptr, 1);
    EventListenerTouchOneByOne* bottomListener = listen(bottom, "bottom", true, true);
    auto* remover = EventListenerTouchOneByOne::create();
    // Returning false lets the touch go on to bottom, where one listener was just removed and
    // another just added. Neither may hear this touch.
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("remover.began");
        events().removeEventListener(bottomListener);
        listen(bottom, "added", true, true);
        return false;
    };
    events().addEventListenerWithSceneGraphPriority(remover, top);
    tap();
    EXPECT_EQ(log, (Strings{"remover.began"})) << "removed: silent; added: waits for the next touch";
    log.clear();
    // A listener without a began handler is passed over and claims nothing, so the second tap goes
    // on to the added one.
    remover->onTouchBegan = nullptr;
    tap();
    EXPECT_EQ(log, (Strings{"added.began", "added.moved", "added.ended"}));
}

TEST_F(TouchDispatchTest, HandlerRemovingItsOwnNodeDuringEnded) {
    Node* toast = addProbe(nullptr, 1);
    auto* l = EventListenerTouchOneByOne::create();
    // The touch must be claimed here, or the ended handler would not be called.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch* t, Event*) {
        // This takes away the node and the listener whose handler is running. The next line still
        // uses the captures and the touch, so both must last until the handler returns. The 12 in
        // the result is the x where tap ends.
        toast->removeFromParent();
        log.push_back("closed at " + std::to_string(int(t->getLocation().x)));
    };
    events().addEventListenerWithSceneGraphPriority(l, toast);
    tap();
    EXPECT_EQ(log, (Strings{"closed at 12"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Handles input by overriding the virtual handlers of Layer instead of setting callbacks on a
// listener, and records what arrives.
class BoardLayer : public Layer {
public:
    static BoardLayer* create() { return createNode<BoardLayer>(); }
    bool onTouchBegan(Touch* t, Event*) override {
        touches.push_back(t->getLocation());
        return false;  // lets the touch go on to what is below
    }
    void onKeyReleased(KeyCode key, Event*) override {
        // Counts the release of Back and not the press, so one full key stroke adds one.
        if (key == KeyCode::Back) ++backs;
    }
    std::vector<Vec2> touches;
    int backs = 0;
};

TEST_F(TouchDispatchTest, LayerHandlersAndBackKeyReachEveryEnabledLayer) {
    BoardLayer* home = BoardLayer::create();
    // home listens to keys alone and play to both, so the tap below concerns just one of the
    // layers.
    home->setKeyboardEnabled(true);
    scene->addChild(home, 1);
    BoardLayer* play = BoardLayer::create();
    play->setTouchEnabled(true);
    play->setKeyboardEnabled(true);
    scene->addChild(play, 2);
    // The wrapper lies under both layers and hears the whole tap because play does not claim it.
    listen(addProbe(nullptr, 0), "wrapper", true, true);

    tap();
    // Stops the test here if the list is empty, as the next line reads its first element.
    ASSERT_EQ(play->touches.size(), 1u);
    EXPECT_EQ(play->touches[0], Vec2(10, 10));
    EXPECT_EQ(log, (Strings{"wrapper.began", "wrapper.moved", "wrapper.ended"}));

    home->setVisible(false);
    events().dispatchKey(KeyCode::Back, true);
    events().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(home->backs, 1) << "keys are not swallowed and ignore visibility";
    EXPECT_EQ(play->backs, 1);

    const size_t before = events().listenerCount();
    play->removeFromParent();
    // play had two listeners, one for touches and one for keys, and both go at its removal without
    // waiting for a frame.
    EXPECT_EQ(events().listenerCount(), before - 2) << "cleanup drops the layer's listeners";
}

TEST_F(TouchDispatchTest, LayerListenersComeBackAfterReentry) {
    RefPtr<BoardLayer> play = BoardLayer::create();
    // Enabled once only: the layer must remember the setting and register again when it re-enters
    // the scene. Exactly one recorded touch shows the listener is neither lost nor doubled.
    play->setTouchEnabled(true);
    scene->addChild(play);
    play->removeFromParent();
    scene->addChild(play);
    tap();
    EXPECT_EQ(play->touches.size(), 1u);
}

TEST_F(TouchDispatchTest, LayerSurvivesTheDispatcherDroppingItsListeners) {
    BoardLayer* play = BoardLayer::create();
    play->setTouchEnabled(true);
    scene->addChild(play);
    events().removeAllEventListeners();
    frame();  // the dropped listener is freed here unless the layer still holds it
    // The layer passes this on while the dispatcher no longer knows its listener. It must not
    // touch a freed object, and it does not register the layer again.
    play->setSwallowsTouches(false);
    tap();
    EXPECT_TRUE(play->touches.empty());
    // Touch was already enabled, so this must not return early on an unchanged setting: the
    // listener has to be registered again.
    play->setTouchEnabled(true);
    tap();
    EXPECT_EQ(play->touches.size(), 1u);
}

// Every sentinel alive right now; a handler asks it whether its own closure still exists
// instead of reading its captures, which the fault frees.
std::set<const void*>& liveSentinels() {
    // A static inside the function is created at the first call, so it exists before the first
    // sentinel needs it.
    static std::set<const void*> live;
    return live;
}

// A sentinel is in the set exactly as long as it exists. Declaring the copy constructor leaves the
// type without a move constructor, so a closure that is moved also copies its sentinel and enters
// the new address.
struct ClosureSentinel {
    ClosureSentinel() { liveSentinels().insert(this); }
    ClosureSentinel(const ClosureSentinel&) { liveSentinels().insert(this); }
    ~ClosureSentinel() { liveSentinels().erase(this); }
};

// Puts into `slot` a handler that replaces itself, then notes whether its own closure survived.
template <class R>
void armSelfReplacing(EventListenerTouchOneByOne* l, std::function<R(Touch*, Event*)> EventListenerTouchOneByOne::*slot,
                      std::vector<std::string>* out, const std::string& name) {
    // The sentinel is a member of the closure, so its address is listed for as long as this very
    // closure lives.
    l->*slot = [sentinel = ClosureSentinel(), l, slot, out, name](Touch*, Event*) -> R {
        // Everything the rest of the call needs, read before the swap.
        auto* listener = l;
        auto* log = out;
        const std::string phase = name;
        const void* self = &sentinel;
        // Assigning to the slot destroys the function stored there. Unless the dispatcher keeps
        // the running one alive, the captures are gone from here on, so the rest uses locals
        // alone.
        listener->*slot = [](Touch*, Event*) -> R {
            // began returns bool and the other handlers return void, so one template serves both.
            // The true claims the touch, which lets the later phases follow.
            if constexpr (!std::is_void_v<R>) return true;
        };
        // Looks up the address without reading what is behind it, so the question can be asked
        // even if the closure is gone.
        log->push_back(phase + (liveSentinels().count(self) ? " kept its closure" : " freed its closure"));
        if constexpr (!std::is_void_v<R>) return true;
    };
}

TEST_F(TouchDispatchTest, HandlerReplacingItselfFinishesItsOwnCall) {
    // A button may swap its own handler (first tap arms, the next one confirms).
    const std::string phases[] = {"began", "moved", "ended", "cancelled"};
    Strings expected;
    for (const std::string& phase : phases) {
        auto* l = EventListenerTouchOneByOne::create();
        // Claims the touch so that the later phases arrive. In the "began" round the next line
        // replaces this handler.
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        if (phase == "began") armSelfReplacing(l, &EventListenerTouchOneByOne::onTouchBegan, &log, phase);
        if (phase == "moved") armSelfReplacing(l, &EventListenerTouchOneByOne::onTouchMoved, &log, phase);
        if (phase == "ended") armSelfReplacing(l, &EventListenerTouchOneByOne::onTouchEnded, &log, phase);
        if (phase == "cancelled") armSelfReplacing(l, &EventListenerTouchOneByOne::onTouchCancelled, &log, phase);
        // Registered after the handler is armed, on a new node in each round.
        events().addEventListenerWithSceneGraphPriority(l, addProbe());
        events().dispatchTouchBegan(0, {1, 1});
        events().dispatchTouchMoved(0, {2, 2});
        // A touch ends in one way only, so the "cancelled" round sends cancelled in place of
        // ended.
        if (phase == "cancelled") events().dispatchTouchCancelled(0, {2, 2});
        else events().dispatchTouchEnded(0, {2, 2});
        // Without this the listener would also get the touches of the later rounds.
        events().removeEventListener(l);
        // One line per round: the replacement handler logs nothing, and neither do the phases that
        // were not armed.
        expected.push_back(phase + " kept its closure");
    }
    EXPECT_EQ(log, expected);
}

}  // namespace
