// Drawing walk: z order around the parent, hidden subtrees skipped, cascaded opacity delivered.
#include <gtest/gtest.h>

#include "engine/core/NullDrawContext.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;

namespace {

// Draws a small tree of nodes that write their name, opacity and world position to a shared log
// instead of painting, then compares the log with the expected order. Drawing goes through the
// director, so the tests cover the walk itself: sorting by z, skipping hidden branches, and
// passing opacity and transforms down. The log has to outlive the nodes that point to it.
struct Drawn {
    std::string name;
    uint8_t opacity;
    Vec2 worldOrigin;
};

class RecordingNode : public Node {
public:
    static RecordingNode* create(std::vector<Drawn>* log, const std::string& name) {
        auto* n = createNode<RecordingNode>();
        n->log_ = log;
        n->setName(name);
        return n;
    }
    // The opacity comes from the state handed down by the walk, not from the node itself, so
    // inherited values are recorded.
    void draw(DrawContext&, const AffineTransform& world, const DrawState& state) override {
        log_->push_back({getName(), state.opacity, world.apply(Vec2::ZERO)});
    }

private:
    std::vector<Drawn>* log_ = nullptr;
};

class DrawOrderTest : public zen::testing::SceneTestBase {};

TEST_F(DrawOrderTest, ChildrenBelowZeroDrawFirstThenParentThenTheRest) {
    std::vector<Drawn> log;
    auto* root = RecordingNode::create(&log, "root");
    root->setPosition(10, 20);
    root->setOpacity(128);
    scene->addChild(root);
    // Two pairs share a z value, which shows that equal children keep the order they were added
    // in: b before d, and a before e.
    const std::pair<const char*, int> kids[] = {{"a", 2}, {"b", -1}, {"c", 0}, {"d", -1}, {"e", 2}};
    for (auto [name, z] : kids) root->addChild(RecordingNode::create(&log, name), z);
    auto* hiddenParent = RecordingNode::create(&log, "hidden");
    hiddenParent->setVisible(false);
    // This child is visible itself, yet it must not be drawn because its parent is hidden.
    hiddenParent->addChild(RecordingNode::create(&log, "underHidden"));
    root->addChild(hiddenParent, 1);

    NullDrawContext ctx;
    director()->drawScene(ctx);

    std::vector<std::string> order;
    for (auto& d : log) order.push_back(d.name);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "root", "c", "a", "e"}));
    EXPECT_EQ(log[2].opacity, 128);
    EXPECT_EQ(log[0].opacity, 128) << "children get the cascaded opacity";
    // The first entry is b, which sits at its parent's origin, so its world position is the
    // root's.
    EXPECT_EQ(log[0].worldOrigin, Vec2(10, 20));
}

TEST_F(DrawOrderTest, StoppedAnimationDrawsNothing) {
    std::vector<Drawn> log;
    scene->addChild(RecordingNode::create(&log, "n"));
    NullDrawContext ctx;
    // Stopping suppresses even a direct request to draw, and starting again brings the node back.
    director()->stopAnimation();
    director()->drawScene(ctx);
    EXPECT_TRUE(log.empty());
    director()->startAnimation();
    director()->drawScene(ctx);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
