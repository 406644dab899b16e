// List views (items, model copies, deep clones) and scroll views (dragging, bounce, jumps).
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace zen;

namespace {

class ListAndScrollTest : public uitest::UiTest {
protected:
    // A shop-like row: a panel holding a title text, a plain node with a sprite, and a button
    // with a child text.
    Layout* makeRow() {
        Layout* row = Layout::create();
        row->setName("row");
        row->setTag(7);
        row->setContentSize(Size(300, 100));
        Text* title = Text::create("Title", uitest::kFont, 20);
        title->setName("text_tittle");
        row->addChild(title);
        Node* cell = Node::create();
        cell->setName("mall_bg_0");
        cell->setPosition(40, 50);
        row->addChild(cell);
        Sprite* card = Sprite::create("icon.png");
        card->setName("mall_google_2_5_0");
        cell->addChild(card, 3);
        Button* buy = Button::create("btn_normal.png");
        buy->setName("Button_buy");
        buy->setPosition(200, 50);
        Text* coin = Text::create("10", uitest::kFont, 18);
        coin->setName("textCoin");
        buy->addChild(coin);
        row->addChild(buy);
        return row;
    }
};

TEST_F(ListAndScrollTest, DefaultItemsAreDeepCopiesOfTheModel) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 250));
    scene->addChild(list);
    EXPECT_EQ(list->pushBackDefaultItem(), nullptr);  // no model yet: nothing, one log line
    EXPECT_EQ(logLines.size(), 1u);

    Layout* model = makeRow();
    list->setItemModel(model);
    for (int i = 0; i < 3; ++i) ASSERT_NE(list->pushBackDefaultItem(), nullptr);
    ASSERT_EQ(list->getItemCount(), 3u);

    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Widget* item = list->getItem(i);
        EXPECT_NE(item, model);
        EXPECT_EQ(item->getName(), "row");
        EXPECT_EQ(item->getTag(), 7);
        EXPECT_EQ(item->getContentSize(), Size(300, 100));
        auto* title = item->getChildByName<Text>("text_tittle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), "Title");
        Node* cell = item->getChildByName("mall_bg_0");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPosition(), Vec2(40, 50));
        auto* card = cell->getChildByName<Sprite>("mall_google_2_5_0");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getLocalZOrder(), 3);
        EXPECT_EQ(card->getContentSize(), Size(32, 32));
        auto* buy = item->getChildByName<Button>("Button_buy");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->getNormalTextureName(), "btn_normal.png");
        ASSERT_NE(buy->getChildByName<Text>("textCoin"), nullptr);
        EXPECT_EQ(buy->getChildrenCount(), 2u);  // its picture and the copied text, no doubles
    }
    // Copies are independent: filling one row leaves the others and the model alone.
    list->getItem(0)->getChildByName<Text>("text_tittle")->setString("Gold");
    EXPECT_EQ(list->getItem(1)->getChildByName<Text>("text_tittle")->getString(), "Title");
    EXPECT_EQ(model->getChildByName<Text>("text_tittle")->getString(), "Title");

    // Items stack from the top of the container with the margin between them.
    list->setItemsMargin(10);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 320));
    EXPECT_EQ(list->getItem(0)->getBoundingBox(), Rect(0, 220, 300, 100));
    EXPECT_EQ(list->getItem(2)->getBoundingBox(), Rect(0, 0, 300, 100));
}

TEST_F(ListAndScrollTest, ItemsCanBeInsertedRemovedAndLookedUp) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 400));
    auto item = [](const char* name) {
        Widget* w = Widget::create();
        w->setName(name);
        w->setContentSize(Size(100, 50));
        return w;
    };
    list->pushBackCustomItem(item("a"));
    list->pushBackCustomItem(item("c"));
    list->insertCustomItem(item("b"), 1);
    list->insertCustomItem(item("d"), 99);  // past the end appends
    auto names = [&] {
        std::string s;
        for (const auto& w : list->getItems()) s += w->getName();
        return s;
    };
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    EXPECT_EQ(list->getItem(4), nullptr);

    list->removeItem(0);
    list->removeLastItem();
    list->removeItem(5);  // ignored, logged
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(logLines.size(), 1u);
    // Taken out of the container by hand, an item stops being one.
    list->getItem(0)->removeFromParent();
    EXPECT_EQ(list->getItem(0)->getName(), "c");
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListAndScrollTest, HorizontalListsRunLeftToRightAcrossTheirHeight) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 80));
    list->setDirection(ScrollView::Direction::Horizontal);
    list->setGravity(ListView::Gravity::CenterVertical);
    list->setItemsMargin(5);
    for (int i = 0; i < 3; ++i) {
        Widget* w = Widget::create();
        w->setContentSize(Size(100, 50));
        list->pushBackCustomItem(w);
    }
    EXPECT_EQ(list->getInnerContainerSize(), Size(310, 80));
    EXPECT_EQ(list->getItem(0)->getBoundingBox(), Rect(0, 15, 100, 50));
    EXPECT_EQ(list->getItem(2)->getBoundingBox(), Rect(210, 15, 100, 50));
    list->setDirection(ScrollView::Direction::Both);  // lists run one way only: kept horizontal
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::Horizontal);
}

TEST_F(ListAndScrollTest, ACopiedRowKeepsItsTapHandlers) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 250));
    list->setPosition(0, 0);
    scene->addChild(list);
    Layout* row = makeRow();
    Widget* tapped = nullptr;
    row->getChildByName<Button>("Button_buy")->addClickEventListener([&](Widget* sender) { tapped = sender; });
    list->pushBackCustomItem(row);
    list->pushBackCustomItem(row->clone());

    Button* copyButton = list->getItem(1)->getChildByName<Button>("Button_buy");
    const Vec2 centre = copyButton->convertToWorldSpace(Vec2(50, 20));
    tap(centre);
    EXPECT_EQ(tapped, copyButton);  // the handler runs for the copy, naming the copy
}

class ScrollTest : public uitest::UiTest {
protected:
    // A 200 x 300 vertical view at the origin over a 200 x 900 container with a button at the
    // container's top.
    ScrollView* makeView() {
        view = ScrollView::create();
        view->setContentSize(Size(200, 300));
        view->setInnerContainerSize(Size(200, 900));
        scene->addChild(view);
        button = Button::create("btn_normal.png");
        button->setPosition(100, 880);
        view->getInnerContainer()->addChild(button);
        view->jumpToTop();
        return view;
    }
    float innerY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
    Button* button = nullptr;
};

TEST_F(ScrollTest, JumpsAndContainerSizing) {
    makeView();
    EXPECT_FLOAT_EQ(innerY(), -600);  // top of the content at the top of the view
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
    view->setInnerContainerSize(Size(100, 100));  // never smaller than the view
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(innerY(), 0);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndCancelsTheButtonUnderTheFinger) {
    makeView();
    uitest::EventLog log;
    log.watch(button);
    press({100, 270});  // on the button
    drag({100, 274});   // within the drag threshold: still a press
    EXPECT_FLOAT_EQ(innerY(), -600);
    EXPECT_TRUE(button->isHighlighted());
    drag({100, 350});  // push the content up by 80, the finger's whole way
    EXPECT_FLOAT_EQ(innerY(), -520);
    EXPECT_FALSE(button->isHighlighted());
    drag({100, 270});  // back over the button: the touch is the view's now
    lift({100, 270});
    EXPECT_FLOAT_EQ(innerY(), -600);
    EXPECT_EQ(log.events, (std::vector<std::string>{"began", "moved", "cancelled"}));
}

TEST_F(ScrollTest, BounceOffStopsAtTheEdgesAndBounceOnSpringsBack) {
    makeView();
    view->setBounceEnabled(false);
    press({100, 100});  // empty part of the view
    drag({100, 40});    // would pull the top of the content below the top of the view
    EXPECT_FLOAT_EQ(innerY(), -600);
    drag({100, 400});   // up by 300: fine
    EXPECT_FLOAT_EQ(innerY(), -300);
    drag({100, 900});   // past the bottom edge
    EXPECT_FLOAT_EQ(innerY(), 0);
    lift({100, 900});

    view->setBounceEnabled(true);
    press({100, 100});
    drag({100, 300});  // 200 past the edge, at half the finger's speed
    EXPECT_FLOAT_EQ(innerY(), 100);
    lift({100, 300});
    advance(ScrollView::kBounceBackTime + 0.05);
    EXPECT_FLOAT_EQ(innerY(), 0);
}

TEST_F(ScrollTest, ClippedRowsCannotBeTappedOutsideTheView) {
    makeView();
    view->jumpToBottom();  // the button now sits at y 880, far above the 300-high view
    int clicks = 0;
    button->addClickEventListener([&](Widget*) { ++clicks; });
    tap({100, 880});
    EXPECT_EQ(clicks, 0);
    view->jumpToTop();
    tap({100, 280});
    EXPECT_EQ(clicks, 1);

    uitest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_GE(ctx.kinds.size(), 4u);
    EXPECT_EQ(ctx.kinds.front(), "stencil");
    EXPECT_EQ(ctx.kinds.back(), "end");
}

}  // namespace
