// Loading layout files into node trees: names, common fields, types, missing pictures, failures.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/Sprite.h"

namespace zen {
namespace {

using LayoutLoaderTest = LayoutTest;

// Every node of a tree in pre-order, as a view binding its controls walks it.
void preorder(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (const auto& child : node->getChildren()) preorder(child.get(), out);
}

TEST(LayoutLoaderNames, ViewLayoutNamesResolveUnderTheLayoutsFolder) {
    EXPECT_EQ(LayoutLoader::resolveFileName("FightLayer.csb"), "layouts/FightLayer.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("TipsVeiw.csb"), "layouts/TipsVeiw.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("FightLayer.json"), "layouts/FightLayer.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("layouts/FightLayer.json"), "layouts/FightLayer.json");
    EXPECT_EQ(LayoutLoader::resolveFileName("/abs/X.json"), "/abs/X.json");
}

TEST_F(LayoutLoaderTest, BuildsTheTreeWithItsCommonFields) {
    LayoutResult layout = LayoutLoader::load("Tree.csb");
    ASSERT_TRUE(layout);
    ASSERT_TRUE(layout.timeline);
    Node* root = layout.root.get();
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    ASSERT_EQ(root->getChildrenCount(), 4u);

    Node* first = root->getChildren()[0].get();
    EXPECT_EQ(first->getPosition(), Vec2(10, 20));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(first->getContentSize(), Size(100, 50));
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(first->getScaleY(), -1.0f);
    EXPECT_FLOAT_EQ(first->getRotation(), 45.0f);
    EXPECT_EQ(first->getOpacity(), 128);
    EXPECT_EQ(first->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(first->isCascadeOpacityEnabled());
    EXPECT_TRUE(first->isVisible());

    auto* second = dynamic_cast<Sprite*>(root->getChildren()[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getLocalZOrder(), -1);
    EXPECT_EQ(second->getContentSize(), Size(8, 6));  // the picture's own size

    // Drawing order follows z: the hidden sprite (-1) first, the z 3 node last.
    const auto sorted = root->getSortedChildren();
    EXPECT_EQ(sorted.front(), second);
    EXPECT_EQ(sorted.back(), first);
}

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
        if (n->getName() == "Twin") lastTwin = n;
    }
    EXPECT_EQ(lastTwin, later);
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Twin", "Inner", "Twin", "NoPic", "Plain"}));
}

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

}  // namespace
}  // namespace zen
