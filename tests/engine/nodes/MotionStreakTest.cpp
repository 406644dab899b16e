// Motion streaks: the trail follows the node as actions move it and fades behind it.
#include "engine/nodes/MotionStreak.h"

#include "NodeTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using nodetest::NodeTest;

TEST_F(NodeTest, StreakLaysPointsAlongItsPathAndDropsFadedOnes) {
    auto* streak = zen::MotionStreak::create(0.2f, 15, 30, zen::Color3B::WHITE, "dot.png");
    ASSERT_TRUE(streak && streak->getTexture());
    streak->setPosition(0, 0);
    scene->addChild(streak);
    streak->runAction(zen::moveTo(0.5f, zen::Vec2(300, 0)));
    advance(0.25);
    const auto& points = streak->getPoints();
    ASSERT_GE(points.size(), 3u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].position.distance(points[i - 1].position), 15 - 1e-3);
    }
    // Nothing older than the fade time survives: the oldest point is close behind the node.
    EXPECT_GT(points.front().position.x, streak->getPositionX() - 300 * 0.2f / 0.5f - 15);

    nodetest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_EQ(ctx.kinds(), std::vector<std::string>{"triangles"});
    const auto& v = ctx.calls[0].vertices;
    ASSERT_FALSE(v.empty());
    // World positions of the ribbon lie on the path (the node's own offset is not applied twice),
    // 15 above and below it, and the newest end is the most opaque.
    for (const auto& vertex : v) {
        EXPECT_NEAR(std::fabs(vertex.position.y), 15, 1e-3);
        EXPECT_LE(vertex.position.x, streak->getPositionX() + 1e-3);
    }
    EXPECT_GT(v[v.size() - 1].color.a, v[0].color.a);

    advance(0.6);  // stopped for longer than the fade: only the head is left
    EXPECT_LE(streak->getPoints().size(), 1u);
}

}  // namespace
