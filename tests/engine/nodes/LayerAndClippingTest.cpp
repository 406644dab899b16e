// Colour layers, clipping groups and progress timers.
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"

#include "NodeTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using nodetest::NodeTest;

// Checks nodes that fill, mask or partly reveal an area: colour layers, clipping nodes and
// progress timers. Geometry is read straight from the nodes, while drawing is checked through a
// recording context that keeps the calls in order, reached either by visiting the scene or by
// calling draw() directly. Tests with actions need the node on screen before the clock is
// advanced. Layout coordinates run upwards but texture rows run downwards, which is why source
// rectangles and texture coordinates appear flipped.
TEST_F(NodeTest, ColourLayerCoversTheWindowAndScalesAboutItsCentre) {
    const zen::Size win = zen::Director::getInstance()->getWinSize();
    auto* layer = zen::LayerColor::create(zen::Color4B(0, 0, 0, 200));
    EXPECT_EQ(layer->getContentSize(), win);
    EXPECT_EQ(layer->getOpacity(), 200);
    // The layer sits with its corner at the origin but scales about its centre, so doubling it
    // pushes half a window out on every side.
    layer->setScale(2);
    EXPECT_EQ(layer->getBoundingBox(),
              zen::Rect(-win.width / 2, -win.height / 2, win.width * 2, win.height * 2));

    // Honouring the anchor: centred on its position.
    auto* dimmer = zen::LayerColor::create(zen::Color4B(0, 0, 0, 200), 100, 50);
    dimmer->setIgnoreAnchorPointForPosition(false);
    dimmer->setPosition(360, 640);
    // Half the size is taken off the position: 360 - 50 = 310 and 640 - 25 = 615.
    EXPECT_EQ(dimmer->getBoundingBox(), zen::Rect(310, 615, 100, 50));

    nodetest::RecordingContext ctx;
    scene->addChild(dimmer);
    drawScene(ctx);
    ASSERT_EQ(ctx.kinds(), std::vector<std::string>{"rect"});
    EXPECT_EQ(ctx.calls[0].color, zen::Color4B(0, 0, 0, 200));
    EXPECT_EQ(ctx.calls[0].quad.world.apply(zen::Vec2(0, 0)), zen::Vec2(310, 615));

    // Its fill is its own: a dark shade does not darken or fade what it carries.
    zen::Node* carried = zen::Node::create();
    dimmer->addChild(carried);
    EXPECT_EQ(carried->getDisplayedColor(), zen::Color3B(255, 255, 255));
    EXPECT_EQ(carried->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, ClippingDrawsStencilThenContentInsideOneGroup) {
    auto* stencil = zen::LayerColor::create(zen::Color4B::WHITE, 69, 69);
    auto* clip = zen::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(zen::LayerColor::create(zen::Color4B(0, 0, 0, 200), 10, 10));
    clip->setOpacity(0);  // the stencil's shape does not fade with the node
    scene->addChild(clip);
    nodetest::RecordingContext ctx;
    drawScene(ctx);
    // The one "rect" is the stencil's, as it comes before "content". The layer inside records
    // nothing with the node at opacity 0, yet the group is still opened and closed in full.
    EXPECT_EQ(ctx.kinds(), (std::vector<std::string>{"stencil", "rect", "content", "end"}));
    EXPECT_TRUE(ctx.calls[0].inverted);
    EXPECT_EQ(ctx.calls[1].color.a, 255);

    // The stencil's actions run while the clipping node is on screen.
    EXPECT_TRUE(stencil->isRunning());
    // The stencil was passed to create() and not added with addChild(), so it has to be started
    // and stopped along with the clipping node, or this action would not advance.
    stencil->runAction(zen::moveTo(0.1f, zen::Vec2(5, 5)));
    advance(0.2);
    EXPECT_EQ(stencil->getPosition(), zen::Vec2(5, 5));
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(NodeTest, ProgressTimerClampsAndFollowsProgressActions) {
    auto* timer = zen::ProgressTimer::create(zen::Sprite::create("pic_40x30.png"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getContentSize(), zen::Size(40, 30));
    EXPECT_EQ(zen::ProgressTimer::create(nullptr), nullptr);
    struct Case {
        // NaN compares false with everything, so a plain clamp could let it through; it has to
        // come out as 0.
        float in, out;
    } cases[] = {{-5, 0}, {42.5f, 42.5f}, {150, 100}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        timer->setPercentage(c.in);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.out) << c.in;
    }

    timer->setPercentage(0);
    scene->addChild(timer);
    timer->runAction(zen::progressTo(10, 100));
    advance(5);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.5);
    // A little more than the remaining 5 s, so rounding in the frame steps cannot leave the action
    // unfinished.
    advance(5.1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
}

TEST_F(NodeTest, BarProgressShowsTheGrownPartOfThePicture) {
    auto* timer = zen::ProgressTimer::create(zen::Sprite::create("pic_40x30.png"));
    timer->setType(zen::ProgressTimer::Type::Bar);
    timer->setMidpoint(zen::Vec2(0, 0.5f));
    // The change rate picks the axis that grows and the midpoint the side it grows from: here the
    // full height, widening from the left. A quarter of 40 is 10 pixels.
    timer->setBarChangeRate(zen::Vec2(1, 0));
    timer->setPercentage(25);
    EXPECT_EQ(timer->barRect(), zen::Rect(0, 0, 0.25f, 1));
    nodetest::RecordingContext ctx;
    timer->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    ASSERT_EQ(ctx.calls.size(), 1u);
    EXPECT_EQ(ctx.calls[0].quad.sourceRect, zen::Rect(0, 0, 10, 30));
    EXPECT_EQ(ctx.calls[0].quad.destRect, zen::Rect(0, 0, 10, 30));

    // Growing up from the bottom takes the picture's bottom rows (texture rows run downwards).
    timer->setMidpoint(zen::Vec2(0.5f, 0));
    timer->setBarChangeRate(zen::Vec2(0, 1));
    // The recorder only appends, so without this calls[0] would still be the first drawing.
    ctx.calls.clear();
    timer->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    // A quarter of 30 rows is 7.5, and 30 - 7.5 = 22.5 is where they start.
    EXPECT_EQ(ctx.calls[0].quad.sourceRect, zen::Rect(0, 22.5f, 40, 7.5f));
}

TEST_F(NodeTest, RadialProgressSweepsClockwiseFromTwelve) {
    auto* timer = zen::ProgressTimer::create(zen::Sprite::create("pic_40x30.png"));
    // Polygons are in unit coordinates with y upwards: the centre, twelve o'clock, each corner
    // passed, then the point the sweep has reached. At 50 percent that adds the corners (1, 1) and
    // (1, 0) and ends at (0.5, 0). No type is set, so this also relies on a new timer being
    // radial.
    struct Case {
        float percent;
        std::vector<zen::Vec2> polygon;
    } cases[] = {
        {0, {}},
        {25, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {50, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {100, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
    };
    for (const auto& c : cases) {
        timer->setPercentage(c.percent);
        auto poly = timer->radialPolygon();
        ASSERT_EQ(poly.size(), c.polygon.size()) << c.percent;
        for (size_t i = 0; i < poly.size(); ++i) {
            EXPECT_TRUE(poly[i].fuzzyEquals(c.polygon[i], 1e-4f)) << c.percent << " point " << i;
        }
    }
    timer->setReverseDirection(true);
    timer->setPercentage(25);
    // A quarter turn the other way ends at nine o'clock.
    EXPECT_TRUE(timer->radialPolygon().back().fuzzyEquals(zen::Vec2(0, 0.5f)));

    // The pie is drawn as a fan of textured triangles.
    nodetest::RecordingContext ctx;
    timer->setPercentage(50);
    timer->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    ASSERT_EQ(ctx.kinds(), std::vector<std::string>{"triangles"});
    // Five points, the centre and four on the rim, make 3 triangles of 3 vertices. The timer is
    // still reversed, but half a turn has five points either way.
    EXPECT_EQ(ctx.calls[0].vertices.size(), 9u);
    // This is twelve o'clock, (0.5, 1) in the polygon, with v flipped for the texture.
    EXPECT_TRUE(ctx.calls[0].vertices[1].uv.fuzzyEquals(zen::Vec2(0.5f, 0)));
}

}  // namespace
