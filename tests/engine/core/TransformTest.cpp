// Node geometry: world/node conversion through nested transforms, bounding boxes, hit tests.
#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;

namespace {

class TransformTest : public zen::testing::SceneTestBase {};

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(TransformTest, NestedScaledRotatedParentsComposeBothWays) {
    // outer: at (100, 100), scale 2, turned 90° clockwise; inner: at (10, 0) of outer, anchor
    // in the middle of a 20 × 10 box, scale (-1, 1) (mirrored).
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    outer->setRotation(90);
    scene->addChild(outer);
    Node* inner = Node::create();
    inner->setContentSize({20, 10});
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    inner->setPosition(10, 0);
    inner->setScaleX(-1);
    outer->addChild(inner);

    // The anchor of inner sits at (10, 0) of outer: scaled to (20, 0), turned to (0, -20).
    expectNear(inner->convertToWorldSpace({10, 5}), {100, 80});
    // One unit right in inner is one unit left in outer (mirror), then scaled and turned.
    expectNear(inner->convertToWorldSpace({11, 5}), {100, 82});
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {100, 80});

    for (Vec2 p : {Vec2(0, 0), Vec2(3, -7), Vec2(20, 10)})
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
    expectNear(inner->convertToNodeSpaceAR({100, 80}), {0, 0});
}

TEST_F(TransformTest, BoundingBoxIncludesOwnScaleAndAnchor) {
    Node* n = Node::create();
    n->setContentSize({100, 40});
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(200, 300);
    n->setScale(0.5f);
    scene->addChild(n);
    const Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 175);
    EXPECT_FLOAT_EQ(box.getMinY(), 290);
    EXPECT_FLOAT_EQ(box.size.width, 50);
    EXPECT_FLOAT_EQ(box.size.height, 20);
    EXPECT_TRUE(n->hitTest({176, 291}));
    EXPECT_FALSE(n->hitTest({174, 291}));
    n->setScale(0);
    EXPECT_FALSE(n->hitTest({200, 300})) << "a collapsed node covers nothing";
}

TEST_F(TransformTest, LayerPositionsByCornerButScalesAboutItsCentre) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(720, 1280));
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
    layer->setScale(2);
    expectNear(layer->convertToWorldSpace({360, 640}), {360, 640});
    expectNear(layer->convertToWorldSpace({0, 0}), {-360, -640});
}

TEST_F(TransformTest, TransformsCompose) {
    const AffineTransform t = AffineTransform::translation(5, 7) * AffineTransform::rotationDegrees(30) *
                              AffineTransform::scaling(2, -3);
    const Vec2 p{4, -1};
    expectNear(t.inverted().apply(t.apply(p)), p);
    expectNear((t * t.inverted()).apply(p), p);
    expectNear(AffineTransform::rotationDegrees(90).apply(Vec2(1, 0)), {0, -1});
}

}  // namespace
