// Node tree: child look-up and removal, z-order, life cycle, ownership and colour cascade.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Trees here are built either loose or under the fixture's running scene. A RefPtr holds a node
// that must outlive its removal or has no parent; a raw pointer is enough while a parent owns the
// node. Where freeing is checked, a frame is run first.
class NodeTreeTest : public zen::testing::SceneTestBase {};

// Turns a node order into names, so it can be compared with a plain list and a failure can be
// read.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->getName());
    return out;
}

TEST_F(NodeTreeTest, EqualZKeepsArrivalOrderAndChangedZCountsAsNewArrival) {
    RefPtr<Node> parent = Node::create();
    const std::pair<const char*, int> kids[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 1}};
    // Sorting goes by z first: d (-1), then b (0), then the three nodes with z 1 in the order they
    // were added, a, c, e.
    for (auto [name, z] : kids) parent->addChild(Node::create(), z, name);
    EXPECT_EQ(names(parent->getSortedChildren()), (std::vector<std::string>{"d", "b", "a", "c", "e"}));

    parent->getChildByName("a")->setLocalZOrder(0);
    parent->getChildByName("a")->setLocalZOrder(1);  // back to 1: now the newest among the 1s
    EXPECT_EQ(names(parent->getSortedChildren()), (std::vector<std::string>{"d", "b", "c", "e", "a"}));
    // The child list itself stays in the order of adding.
    EXPECT_EQ(parent->getChildren()[0]->getName(), "a");
}

TEST_F(NodeTreeTest, LookUpAndRemoveByNameAndTag) {
    Node* root = addProbe();
    Node* byTag = Node::create();
    // The third argument chooses the overload: an int sets the tag, a string sets the name.
    root->addChild(byTag, 0, 7);
    Node* byName = Node::create();
    root->addChild(byName, 0, "btn");
    Node* deep = Node::create();
    byName->addChild(deep, 0, "deep");

    EXPECT_EQ(root->getChildByTag(7), byTag);
    EXPECT_EQ(root->getChildByName("btn"), byName);
    // getChildByName looks at direct children only, so the grandchild is found by
    // findDescendantByName alone.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), deep);

    bool fired = false;
    // Due after 0.1 s, while the test advances 0.5 s after the removal, so an action that had
    // survived would have fired.
    byTag->runAction(seq(delay(0.1f), call([&] { fired = true; })));
    root->removeChildByTag(7);
    root->removeChildByName("btn");
    root->removeChildByName("missing");  // harmless
    EXPECT_EQ(root->getChildrenCount(), 0u);
    director()->advance(0.5);
    EXPECT_FALSE(fired) << "removal with cleanup stops the child's actions";
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupKeepsActionsForReparenting) {
    Node* a = addProbe();
    Node* b = addProbe();
    // The RefPtr owns the node while it is between two parents.
    RefPtr<Node> kept = Node::create();
    a->addChild(kept);
    int calls = 0;
    kept->runAction(seq(delay(0.1f), call([&] { ++calls; })));
    // Passing false leaves the action attached. It goes on under b and fires once within the 0.2
    // s, neither lost nor doubled.
    kept->removeFromParentAndCleanup(false);
    b->addChild(kept);
    director()->advance(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTreeTest, EnterAndExitFollowTheRunningScene) {
    // Held by a RefPtr because the counters of parent and child are still read after the scene has
    // let go of them.
    RefPtr<ProbeNode> parent = ProbeNode::create();
    ProbeNode* child = ProbeNode::create();
    parent->addChild(child);
    EXPECT_EQ(child->enters, 0) << "not in the running scene yet";
    EXPECT_FALSE(child->isRunning());

    // Entering goes down the subtree: the child was added earlier, but it enters only now,
    // together with its parent.
    scene->addChild(parent);
    EXPECT_EQ(parent->enters, 1);
    EXPECT_EQ(child->enters, 1);
    EXPECT_TRUE(child->isRunning());

    parent->removeFromParent();
    EXPECT_EQ(parent->exits, 1);
    EXPECT_EQ(child->exits, 1);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTreeTest, BadAddsAreRefusedWithALogLine) {
    Node* a = addProbe();
    Node* b = addProbe();
    Node* child = Node::create();
    a->addChild(child);
    // The first refusal: child already belongs to a, and it stays there. The null child and the
    // cycle below bring the log to three lines.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    a->addChild(nullptr);
    Node* top = addProbe();
    Node* inner = Node::create();
    top->addChild(inner);
    // With top detached, the add below can be refused only for the cycle and not because top
    // already has a parent.
    top->removeFromParentAndCleanup(false);
    // Taken after the removal, which works because a removed node lives until the end of the
    // frame.
    RefPtr<Node> keepTop = top;
    inner->addChild(top);  // would make a cycle
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(logLines.size(), 3u);
}

TEST_F(NodeTreeTest, UnadoptedNodesAreFreedAtTheEndOfTheFrame) {
    bool freedLoose = false, freedKept = false;
    // Nothing takes this node, so the end of the frame frees it. The other one is owned by the
    // scene and stays.
    ProbeNode::create()->destroyed = &freedLoose;
    ProbeNode* kept = addProbe();
    kept->destroyed = &freedKept;
    frame();
    EXPECT_TRUE(freedLoose);
    EXPECT_FALSE(freedKept);
    kept->destroyed = nullptr;  // the fixture frees it after this flag has gone out of scope
}

TEST_F(NodeTreeTest, RemoveAllChildrenEmptiesAndFreesThem) {
    Node* root = addProbe();
    bool freed[3] = {};
    for (bool& f : freed) {
        auto* c = ProbeNode::create();
        c->destroyed = &f;
        root->addChild(c);
    }
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // The flags are read after a frame, since a removed node may live until the frame ends.
    frame();
    EXPECT_TRUE(freed[0] && freed[1] && freed[2]);
}

TEST_F(NodeTreeTest, DisplayedOpacityAndColourFollowTheCascadeSwitches) {
    struct Case {
        bool cascadeRoot, cascadeMiddle;
        uint8_t expectedOpacity;
        Color3B expectedColor;
    };
    // First row: 50 · 200/255 is 39.2, and times 200/255 again gives 30.8, shown as 31. Red is 240
    // · 128/255 = 120.5, shown as 120. In the second row only the middle's 200 counts, giving 39,
    // and its white leaves the colour as it is.
    const Case cases[] = {
        {true, true, 31, {120, 100, 100}},   // 50 · 200/255 · 200/255; colour times 128/255
        {false, true, 39, {240, 200, 200}},  // the root passes nothing down
        {true, false, 50, {240, 200, 200}},  // the middle passes nothing down, so neither does the root
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Node* middle = Node::create();
        Node* leaf = Node::create();
        root->addChild(middle);
        middle->addChild(leaf);
        root->setOpacity(200);
        root->setColor({128, 128, 128});
        middle->setOpacity(200);
        middle->setColor({255, 255, 255});
        leaf->setOpacity(50);
        leaf->setColor({240, 200, 200});
        // The switches are set after the values, so the displayed opacity and colour must also
        // follow a later change of a switch.
        root->setCascadeOpacityEnabled(c.cascadeRoot);
        root->setCascadeColorEnabled(c.cascadeRoot);
        middle->setCascadeOpacityEnabled(c.cascadeMiddle);
        middle->setCascadeColorEnabled(c.cascadeMiddle);
        // Names the row in a failure by its two switches: "11", "01" or "10".
        SCOPED_TRACE(std::to_string(c.cascadeRoot) + std::to_string(c.cascadeMiddle));
        EXPECT_EQ(leaf->getDisplayedOpacity(), c.expectedOpacity);
        EXPECT_EQ(leaf->getDisplayedColor(), c.expectedColor);
    }
}

TEST_F(NodeTreeTest, UserDataIsOpaque) {
    int viewType = 16;
    RefPtr<Node> n = Node::create();
    // The node hands back the same address. The int stays the test's own, and outlives the node as
    // it is declared first.
    n->setUserData(&viewType);
    EXPECT_EQ(n->getUserData(), &viewType);
}

}  // namespace
