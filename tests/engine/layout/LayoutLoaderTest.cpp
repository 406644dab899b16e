// Loading layout files into node trees: names, common fields, types, missing pictures, failures.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutNodeFactory.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace zen {
namespace {

using LayoutLoaderTest = LayoutTest;

// Every node of a tree in pre-order, as a view binding its controls walks it.
void preorder(Node* node, std::vector<Node*>& out) {
    // A node is added before its children, so a parent comes ahead of all its descendants. Results
    // are appended to out, which the caller passes in empty.
    out.push_back(node);
    // Siblings are taken in getChildren order, not in the drawing order that getSortedChildren
    // gives.
    for (const auto& child : node->getChildren()) preorder(child.get(), out);
}

// Only names are mapped here, with no scene or file access, so the test does without the fixture.
// A .csb ending becomes .json, and "layouts/" is put in front unless the name already starts with
// it or is an absolute path.
TEST(LayoutLoaderNames, ViewLayoutNamesResolveUnderTheLayoutsFolder) {
    EXPECT_EQ(LayoutLoader::resolveFileName("FightLayer.csb"), "layouts/FightLayer.json");
    // The spelling of the name is kept exactly as given; only the ending and the folder change.
    EXPECT_EQ(LayoutLoader::resolveFileName("TipsVeiw.csb"), "layouts/TipsVeiw.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("FightLayer.json"), "layouts/FightLayer.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("layouts/FightLayer.json"), "layouts/FightLayer.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("/abs/X.json"), "/abs/X.json");
}

// Checks the fields that any node type accepts on the first child, then those of a sprite beside
// it. The values differ from one another, so a mix-up such as x for y or tag for z-order would
// show.
TEST_F(LayoutLoaderTest, BuildsTheTreeWithItsCommonFields) {
    LayoutResult layout = LayoutLoader::load("Tree.csb");
    ASSERT_TRUE(layout);
    ASSERT_TRUE(layout.timeline);
    Node* root = layout.root.get();
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    // The indexing below relies on at least two children, so a wrong count ends the test.
    ASSERT_EQ(root->getChildrenCount(), 4u);

    Node* first = root->getChildren()[0].get();
    EXPECT_EQ(first->getPosition(), Vec2(10, 20));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(first->getContentSize(), Size(100, 50));
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.0f);
    // A negative scale is kept with its sign and is not clamped, so a file can mirror a node.
    EXPECT_FLOAT_EQ(first->getScaleY(), -1.0f);
    EXPECT_FLOAT_EQ(first->getRotation(), 45.0f);
    EXPECT_EQ(first->getOpacity(), 128);
    EXPECT_EQ(first->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(first->isCascadeOpacityEnabled());
    EXPECT_TRUE(first->isVisible());

    auto* second = dynamic_cast<Sprite*>(root->getChildren()[1].get());
    // The cast doubles as the type check: it gives null if the second child was built as anything
    // but a Sprite.
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getLocalZOrder(), -1);
    EXPECT_EQ(second->getContentSize(), Size(8, 6));  // the picture's own size

    // Drawing order follows z: the hidden sprite (-1) first, the z 3 node last.
    const auto sorted = root->getSortedChildren();
    EXPECT_EQ(sorted.front(), second);
    EXPECT_EQ(sorted.back(), first);
}

// Two nodes share the name "Twin", and the two ways of finding one disagree. A search returns the
// first match and stops, while a walk that assigns on each match is left holding the last. Code
// that changes either order changes which control a view gets.
TEST_F(LayoutLoaderTest, LookupByNameFindsTheEarlierTwinAndAWalkEndsOnTheLater) {
    LayoutResult layout = LayoutLoader::load("Tree.csb");
    ASSERT_TRUE(layout);
    Node* earlier = layout.root->getChildren()[0].get();
    Node* later = layout.root->getChildren()[1].get();
    EXPECT_EQ(layout.root->findDescendantByName("Twin"), earlier);

    std::vector<Node*> walk;
    preorder(layout.root.get(), walk);
    Node* lastTwin = nullptr;
    std::vector<std::string> names;
    for (Node* n : walk) {
        names.push_back(n->getName());
        // Overwritten on each match on purpose, so after the loop it holds the last Twin in
        // pre-order.
        if (n->getName() == "Twin") lastTwin = n;
    }
    EXPECT_EQ(lastTwin, later);
    // "Inner" comes between the twins because it is a child of the first one: the root has only
    // four children, and the second Twin is the one at index 1.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Twin", "Inner", "Twin", "NoPic", "Plain"}));
}

// A missing picture does not fail the load. The sprite is still made with its name and position,
// its size is zero because there is no picture to take it from, and one warning names the file,
// the node's path and the picture.
TEST_F(LayoutLoaderTest, AMissingPictureWarnsOnceAndLeavesAnEmptyImage) {
    LayoutResult layout = LayoutLoader::load("Tree.csb");
    ASSERT_TRUE(layout);
    auto* noPic = dynamic_cast<Sprite*>(layout.root->findDescendantByName("NoPic"));
    ASSERT_NE(noPic, nullptr);
    EXPECT_EQ(noPic->getContentSize(), Size(0, 0));
    EXPECT_EQ(noPic->getPosition(), Vec2(1, 2));
    const auto lines = linesAtLeast(LogLevel::Warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warn);
    EXPECT_EQ(lines[0].text, "Tree.json: /Root/NoPic: missing picture 'pics/missing.png', left empty");
}

// A failed load hands back neither a root nor a timeline, so a caller never sees a half-built
// tree. The two cases are a file that is found but holds a mistake and a file that is not found at
// all.
TEST_F(LayoutLoaderTest, BrokenOrMissingFilesGiveNothingAndOneErrorLine) {
    struct Case {
        std::string layout;
        std::string message;
    };
    const Case cases[] = {
        {"Broken.csb", "Broken.json: /Root/BlockNode/children[2]: unknown type 'sprit'"},
        {"Nowhere.csb", "Nowhere.json: layout 'Nowhere.csb' not found (looked for layouts/Nowhere.json)"},
    };
    for (const Case& c : cases) {
        // Without this the second case would also count the first one's error line.
        lines_.clear();
        LayoutResult layout = LayoutLoader::load(c.layout);
        EXPECT_FALSE(layout) << c.layout;
        EXPECT_FALSE(layout.root);
        EXPECT_FALSE(layout.timeline);
        const auto lines = linesAtLeast(LogLevel::Warn);
        ASSERT_EQ(lines.size(), 1u) << c.layout;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, c.message);
    }
}

// The schema decides which type names a file may use and the factory's entries build them. This
// loop keeps the two in step: a type that passes parsing but has no builder is caught here by
// name.
TEST(LayoutNodeFactory, EveryTypeTheFilesMayNameHasABuilder) {
    const LayoutNodeFactory& factory = LayoutNodeFactory::shared();
    for (const std::string& type : factory.schema().typeNames()) {
        const auto* entry = factory.find(type);
        // The entry pointer is tested first, so a type without any entry fails this check and does
        // not crash it.
        EXPECT_TRUE(entry && entry->build) << type;
    }
}

// In AllTypes.csb each child of the root is named after its type, so a look-up by name picks the
// node to check. Casting to the engine class shows which class was built, and the values then show
// that the type's own fields reached it.
TEST_F(LayoutLoaderTest, EveryTypeBuildsItsEngineClassWithItsOwnFields) {
    LayoutResult layout = LayoutLoader::load("AllTypes.csb");
    ASSERT_TRUE(layout);
    // No warnings at all means that each picture the file names was found.
    EXPECT_TRUE(linesAtLeast(LogLevel::Warn).empty());
    Node* root = layout.root.get();
    auto get = [&](const char* name) { return root->getChildByName(name); };
    // The second argument is a typed null that is never read; it only lets the compiler deduce T,
    // so that is("sprite", (Sprite*)nullptr) tests for a Sprite.
    auto is = [&]<class T>(const char* name, T*) { return dynamic_cast<T*>(get(name)) != nullptr; };
    EXPECT_TRUE(get("node"));
    EXPECT_TRUE(is("sprite", (Sprite*)nullptr));
    EXPECT_TRUE(is("skeleton", (SkeletonNode*)nullptr));
    EXPECT_TRUE(is("particle", (ParticleSystem*)nullptr));
    EXPECT_TRUE(is("richText", (RichText*)nullptr));
    EXPECT_TRUE(is("panel", (Layout*)nullptr));
    EXPECT_TRUE(is("editBox", (EditBox*)nullptr));

    auto* sprite = dynamic_cast<Sprite*>(get("sprite"));
    EXPECT_TRUE(sprite->isFlippedX());

    auto* label = dynamic_cast<Label*>(get("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Hi");
    EXPECT_EQ(label->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_EQ(label->getOutlineColor(), Color4B(4, 5, 6, 7));

    auto* atlas = dynamic_cast<LabelAtlas*>(get("labelAtlas"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getContentSize(), Size(12, 12));

    auto* layer = dynamic_cast<LayerColor*>(get("colorLayer"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getColor4B(), Color4B(10, 20, 30, 200));
    EXPECT_EQ(layer->getContentSize(), Size(50, 60));

    auto* timer = dynamic_cast<ProgressTimer*>(get("progressTimer"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::Bar);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40.0f);

    auto* image = dynamic_cast<ImageView*>(get("image"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getContentSize(), Size(30, 20));
    EXPECT_TRUE(image->isTouchEnabled());

    auto* button = dynamic_cast<Button*>(get("button"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_EQ(button->getTitleColor(), Color3B(9, 9, 9));
    EXPECT_TRUE(button->isTouchEnabled());
    // Touch and enabled are separate switches: this button accepts touches by its touch flag and
    // is still disabled.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getContentSize(), Size(8, 6));

    auto* text = dynamic_cast<Text*>(get("text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_EQ(text->getTextColor(), Color4B(255, 243, 6, 255));
    EXPECT_EQ(text->getOutlineSize(), 3);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 200.0f);
    EXPECT_TRUE(text->isTouchEnabled());

    auto* atlasText = dynamic_cast<TextAtlas*>(get("atlasText"));
    ASSERT_TRUE(atlasText);
    EXPECT_EQ(atlasText->getString(), "42");

    auto* bar = dynamic_cast<LoadingBar*>(get("loadingBar"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 66.5f);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);

    auto* list = dynamic_cast<ListView*>(get("listView"));
    ASSERT_TRUE(list);
    // getItem(1) below needs two items, so a wrong count ends the test here.
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 5.0f);
    // The item's own subtree is built too, and the second item holds the text "2", which shows
    // that items keep the file's order.
    auto* num = dynamic_cast<Text*>(list->getItem(1)->getChildByName("num"));
    ASSERT_TRUE(num);
    EXPECT_EQ(num->getString(), "2");

    auto* scroll = dynamic_cast<ScrollView*>(get("scrollView"));
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getContentSize(), Size(100, 200));
    // The visible area is 100 by 200 and the content 100 by 600, which leaves 400 units to scroll
    // upwards or downwards. Both sizes have to arrive separately.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 600));
    EXPECT_TRUE(scroll->isBounceEnabled());
    // Children of a scroll view are placed in its inner container, so they move with the content.
    EXPECT_TRUE(scroll->getInnerContainer()->getChildByName("inside"));

    auto* edit = dynamic_cast<EditBox*>(get("editBox"));
    EXPECT_EQ(edit->getText(), "Bob");
    EXPECT_EQ(edit->getPlaceHolder(), "Name");
    EXPECT_EQ(edit->getMaxLength(), 10);

    // Views read a text field's place, size and entry settings and put their own box there.
    auto* field = dynamic_cast<TextFieldPlaceholder*>(get("textField"));
    ASSERT_TRUE(field);
    // The node must not be an EditBox itself, because the view creates its own box from the
    // settings read below.
    EXPECT_FALSE(dynamic_cast<EditBox*>(get("textField")));
    EXPECT_EQ(field->getContentSize(), Size(320, 60));
    EXPECT_EQ(field->getPosition(), Vec2(100, 700));
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_EQ(field->getMaxLength(), 12);
    EXPECT_FLOAT_EQ(field->getFontSize(), 30.0f);
    EXPECT_EQ(field->getFontName(), "fonts/any.ttf");
    EXPECT_EQ(field->getPlaceholderColor(), Color4B(1, 2, 3, 255));
    EXPECT_FALSE(field->isTouchEnabled());
}

// The field and the button have the same size and position, and the field lies on top with z-order
// 5. Centred on (200, 200) with size 400 by 400 it covers 0 to 400 on both axes, so the tap lands
// in its middle and a click on the button proves that the touch went through.
TEST_F(LayoutLoaderTest, ATextFieldLetsTouchesThroughToWhatLiesBehindIt) {
    LayoutResult layout = LayoutLoader::loadFromString(R"({"root": {"type": "node", "children": [
        {"type": "button", "name": "Behind", "size": [400, 400], "position": [200, 200]},
        {"type": "textField", "name": "Field", "size": [400, 400], "position": [200, 200],
         "anchor": [0.5, 0.5], "zOrder": 5}]}})",
                                                       "F.json");
    ASSERT_TRUE(layout);
    scene_->addChild(layout.root.get());
    auto* behind = dynamic_cast<Button*>(layout.root->getChildByName("Behind"));
    auto* field = dynamic_cast<TextFieldPlaceholder*>(layout.root->getChildByName("Field"));
    // Both pointers are used right after this, so one failed cast ends the test.
    ASSERT_TRUE(behind && field);
    int clicks = 0;
    behind->addClickEventListener([&](Widget*) { ++clicks; });
    // A click takes a began and an ended event with the same touch id at the same point; each call
    // of tap should raise clicks by exactly one.
    auto tap = [] {
        EventDispatcher& events = Director::getInstance()->getEventDispatcher();
        events.dispatchTouchBegan(0, Vec2(200, 200));
        events.dispatchTouchEnded(0, Vec2(200, 200));
    };
    tap();
    EXPECT_EQ(clicks, 1);
    // Even switched on by code, the placeholder claims nothing.
    field->setTouchEnabled(true);
    tap();
    // The count goes from 1 to 2, so the second tap reached the button although the field's touch
    // flag was on.
    EXPECT_EQ(clicks, 2);

    lines_.clear();
    // A file cannot set the flag either: the schema has no 'touchEnabled' for this type, so the
    // load fails with an unknown field error.
    EXPECT_FALSE(LayoutLoader::loadFromString(
        R"({"root": {"type": "textField", "touchEnabled": true}})", "F.json"));
    ASSERT_EQ(linesAtLeast(LogLevel::Warn).size(), 1u);
    EXPECT_EQ(linesAtLeast(LogLevel::Warn)[0].text,
              "F.json: /root: unknown field 'touchEnabled' for type 'textField'");
}

// Shows what a new type has to supply: a list of its own fields, which the parser checks, and a
// build function. Neither the loader nor the parser is changed for it.
TEST_F(LayoutLoaderTest, ATypeAddedLaterIsCheckedAndBuiltLikeTheBuiltIns) {
    LayoutNodeFactory::Entry entry;
    entry.build = [](const LayoutNodeDesc& d, const LayoutBuildContext&) {
        RefPtr<Node> node(Node::create());
        // The level is stored as the tag only so the test can read it back. The 0 is what integer
        // returns when the file leaves the field out.
        node->setTag(d.integer("level", 0));
        return node;
    };
    // The loads below use this shared factory, so registering here is enough for them to know
    // "badge". The 1 and 9 are the lowest and highest level accepted, both named in the error for
    // level 12.
    LayoutNodeFactory::shared().registerType(
        "badge", {LayoutField{"level", LayoutFieldKind::Integer, {}, 1, 9}}, entry);

    LayoutResult ok = LayoutLoader::loadFromString(
        R"({"root": {"type": "badge", "name": "B", "level": 3, "position": [4, 5]}})", "B.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.root->getTag(), 3);
    // The builder never touches the position, so (4, 5) shows that common fields are applied
    // outside it, for added types as well.
    EXPECT_EQ(ok.root->getPosition(), Vec2(4, 5));

    LayoutResult bad = LayoutLoader::loadFromString(
        R"({"root": {"type": "badge", "level": 12}})", "B.json");
    EXPECT_FALSE(bad);
    const auto lines = linesAtLeast(LogLevel::Warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "B.json: /root: field 'level' must be between 1 and 9");
}

// A sprite is not a widget, so it cannot be a list item, and the whole load fails instead of
// dropping the child. The root's name gives the "/L" in the path; the unnamed child is given by
// its index.
TEST_F(LayoutLoaderTest, AListViewTakesOnlyWidgetsAsItems) {
    LayoutResult layout = LayoutLoader::loadFromString(
        R"({"root": {"type": "listView", "name": "L", "children": [{"type": "sprite"}]}})",
        "List.json");
    EXPECT_FALSE(layout);
    const auto lines = linesAtLeast(LogLevel::Warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "List.json: /L/children[0]: a 'listView' cannot hold a 'sprite'");
}

}  // namespace
}  // namespace zen
