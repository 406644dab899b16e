// Widget hit tests through transformed parents, touch phases, clicks, and who ignores touches.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Layer.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/Widget.h"

using namespace zen;
using uitest::EventLog;

namespace {

// Sends touches at a widget nested under two scaled parents and checks who hears them and in which
// order. nestedWidget() builds the tree and keeps both parents in members, so a test can move,
// mirror or hide an ancestor afterwards. An EventLog turns the widget's callbacks into words, and
// backstop() puts a claiming listener behind it, whose counter shows whether a touch was let
// through. Touch points are in scene coordinates, so the expected values depend on the numbers in
// nestedWidget().
class WidgetTouchTest : public uitest::UiTest {
protected:
    // scene -> outer (at 100,100, scale 2) -> inner (at 10,20, scale 0.5) -> widget 40 x 20,
    // anchored at its middle at (50,50): on screen it covers x 150..190, y 180..200.
    Widget* nestedWidget() {
        outer = Node::create();
        outer->setPosition(100, 100);
        outer->setScale(2);
        scene->addChild(outer);
        inner = Node::create();
        inner->setPosition(10, 20);
        inner->setScale(0.5f);
        outer->addChild(inner);
        Widget* w = Widget::create();
        // The scales cancel out (2 * 0.5 = 1), so the size on screen stays 40 x 20. The middle
        // goes from (50, 50) to (10 + 25, 20 + 25) = (35, 45) in outer, then to (100 + 70, 100 +
        // 90) = (170, 190).
        w->setContentSize(Size(40, 20));
        w->setPosition(50, 50);
        w->setTouchEnabled(true);
        inner->addChild(w);
        return w;
    }

    // A full-screen listener behind everything that claims whatever reaches it.
    int* backstop() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++backstopTouches;
            // Returning true claims the touch; the counter goes up once per touch because only the
            // began phase is counted.
            return true;
        };
        Node* behind = Node::create();
        // The order of -10 puts the node behind the widgets, and scene graph priority offers
        // touches to the front first, so this listener hears only what they let pass.
        scene->addChild(behind, -10);
        events().addEventListenerWithSceneGraphPriority(listener, behind);
        return &backstopTouches;
    }

    Node* outer = nullptr;
    Node* inner = nullptr;
    int backstopTouches = 0;
};

TEST_F(WidgetTouchTest, HitTestFollowsEveryAncestorTransform) {
    Widget* w = nestedWidget();
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{151, 181}, true},  {{189, 199}, true},  {{170, 190}, true},  {{150, 180}, true},  // edge counts
        {{149, 190}, false}, {{191, 190}, false}, {{170, 179}, false}, {{170, 201}, false},
        {{120, 170}, false},  // inside the unscaled rectangle a naive test would use
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(w->hitTestPoint(c.point), c.inside);
        EventLog log;
        log.watch(w);
        tap(c.point);
        // A tap sends no move, so a hit gives exactly these three words, with the click after
        // "ended"; a miss must leave the log empty.
        EXPECT_EQ(log.events, c.inside ? std::vector<std::string>({"began", "ended", "click"})
                                       : std::vector<std::string>{});
    }

    // Mirroring and rotating an ancestor moves the rectangle with it.
    outer->setScaleX(-2);  // x now maps to 100 - 2 * x: the widget covers 10..50
    // In outer the widget spans x 25 to 45, which maps to 100 - 50 = 50 and 100 - 90 = 10. The y
    // range is unchanged, so (30, 190) is the new middle.
    EXPECT_TRUE(w->hitTestPoint({30, 190}));
    EXPECT_FALSE(w->hitTestPoint({170, 190}));
    outer->setScaleX(2);
    outer->setRotation(90);  // clockwise about (100,100): local (x, y) -> (100 + 2y, 100 - 2x)
    // The middle (35, 45) in outer now lands on (100 + 90, 100 - 70) = (190, 30).
    EXPECT_TRUE(w->hitTestPoint({100 + 2 * 45, 100 - 2 * 35}));
    EXPECT_FALSE(w->hitTestPoint({170, 190}));
}

TEST_F(WidgetTouchTest, ClickOnlyWhenTheTouchEndsInside) {
    Widget* w = nestedWidget();
    EventLog log;
    log.watch(w);

    press({170, 190});
    EXPECT_TRUE(w->isHighlighted());
    drag({300, 300});
    EXPECT_FALSE(w->isHighlighted());
    lift({300, 300});
    // Lifting outside reports "cancelled" in place of "ended", and no click follows.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "moved", "cancelled"}));

    log.events.clear();
    press({170, 190});
    drag({300, 300});
    drag({160, 185});  // back inside before lifting
    // Highlight follows the finger: it went off outside and must come back on re-entry, since the
    // touch still belongs to the widget.
    EXPECT_TRUE(w->isHighlighted());
    lift({160, 185});
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "moved", "moved", "ended", "click"}));
    EXPECT_FALSE(w->isHighlighted());
    // The began position is kept from the press and not overwritten by the drags.
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(170, 190));
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(160, 185));

    // Hidden or disabled while held down: no click.
    for (auto change : {+[](Widget* x) { x->setVisible(false); }, +[](Widget* x) { x->setEnabled(false); }}) {
        log.events.clear();
        press({170, 190});
        change(w);
        lift({170, 190});
        EXPECT_EQ(log.events, (std::vector<std::string>{"began", "cancelled"}));
        // Both settings are put back whichever one was changed, so the next round and the check
        // after the loop start with a working widget.
        w->setVisible(true);
        w->setEnabled(true);
    }

    // A touch that began outside never becomes a click, wherever it ends.
    log.events.clear();
    // The widget did not claim this touch at the start, so the later phase over it is not sent to
    // it either.
    press({10, 10});
    lift({170, 190});
    EXPECT_TRUE(log.events.empty());
}

TEST_F(WidgetTouchTest, IgnoringWidgetsLetTheTouchThroughAndActiveOnesSwallowIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // parent is passed in for the case that hides an ancestor.
        void (*apply)(Widget*, Node* parent);
        bool reacts;
    };
    const Case cases[] = {
        {"enabled", [](Widget*, Node*) {}, true},
        {"disabled", [](Widget* w, Node*) { w->setEnabled(false); }, false},
        {"touch off", [](Widget* w, Node*) { w->setTouchEnabled(false); }, false},
        {"hidden", [](Widget* w, Node*) { w->setVisible(false); }, false},
        {"hidden parent", [](Widget*, Node* parent) { parent->setVisible(false); }, false},
        {"transparent", [](Widget* w, Node*) { w->setOpacity(0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The counter is a member and would otherwise carry over from the previous case.
        backstopTouches = 0;
        backstop();
        Widget* w = nestedWidget();
        c.apply(w, inner);
        EventLog log;
        log.watch(w);
        tap({170, 190});
        EXPECT_EQ(!log.events.empty(), c.reacts);
        // Exactly one side hears the touch: a reacting widget swallows it, otherwise it falls
        // through to the backstop. Opacity 0 still counts as reacting, unlike being hidden.
        EXPECT_EQ(backstopTouches, c.reacts ? 0 : 1);
        TearDown();
    }
}

TEST_F(WidgetTouchTest, NonSwallowingWidgetSharesTheTouch) {
    backstop();
    Widget* w = nestedWidget();
    w->setSwallowTouches(false);
    EventLog log;
    log.watch(w);
    tap({170, 190});
    // Not swallowing costs the widget nothing: it still gets the whole sequence, while the
    // backstop counts the same touch once.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "ended", "click"}));
    EXPECT_EQ(backstopTouches, 1);
}

TEST_F(WidgetTouchTest, WidgetRemovedByItsOwnClickHandlerIsSafe) {
    Widget* w = nestedWidget();
    int clicks = 0;
    w->addClickEventListener([&](Widget* sender) {
        ++clicks;
        // The widget leaves the tree while its own click is still being delivered. After that the
        // test looks only at clicks and inner, not at w.
        sender->removeFromParent();
    });
    tap({170, 190});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(inner->getChildrenCount(), 0u);
    tap({170, 190});  // gone: nothing hears it
    EXPECT_EQ(clicks, 1);
}

}  // namespace
