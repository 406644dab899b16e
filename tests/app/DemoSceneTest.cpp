// The demo fits whatever area the window gives it: nothing off screen, nothing piled on the
// button, and a resize lays it out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/DemoScene.h"
#include "engine/core/Director.h"

using namespace zen;

namespace {

// A piece's box in world (design) units, from two opposite corners of its content.
Rect worldBox(const Node* node) {
    const Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void expectFits(DemoScene* demo, const std::string& label) {
    SCOPED_TRACE(label);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Node* page = demo->getChildByName("Page");
    ASSERT_NE(page, nullptr);
    Rect boxes[5];
    const char* names[5] = {"Title", "Button_demo", "Status", "Star_3", "Button_video"};
    for (int i = 0; i < 5; ++i) {
        const Node* n = page->getChildByName(names[i]);
        ASSERT_NE(n, nullptr) << names[i];
        boxes[i] = worldBox(n);
        const Rect& r = boxes[i];
        EXPECT_GE(r.origin.x, -0.5f) << names[i];
        EXPECT_GE(r.origin.y, -0.5f) << names[i];
        EXPECT_LE(r.origin.x + r.size.width, visible.width + 0.5f) << names[i];
        EXPECT_LE(r.origin.y + r.size.height, visible.height + 0.5f) << names[i];
    }
    EXPECT_FALSE(boxes[0].intersectsRect(boxes[1])) << "title over the button";
    EXPECT_FALSE(boxes[1].intersectsRect(boxes[2])) << "button over its status line";
    EXPECT_FALSE(boxes[1].intersectsRect(boxes[3])) << "a star over the button";
    EXPECT_FALSE(boxes[0].intersectsRect(boxes[3])) << "a star over the title";
    EXPECT_FALSE(boxes[2].intersectsRect(boxes[4])) << "the status line over the video button";
    // The sky covers the whole visible area.
    const Node* sky = demo->getChildren().front().get();
    EXPECT_EQ(sky->getContentSize(), visible);
}

}  // namespace

TEST(DemoScene, FitsShortAndTallWindowsAndFollowsAResize) {
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(600, 600));  // visible 720 × 720: less than the page's 1280
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    DemoScene* demo = DemoScene::create();
    d->runWithScene(demo);
    d->step(1.f / 60);
    expectFits(demo, "600x600");

    for (Size frame : {Size(450, 1000), Size(450, 800), Size(800, 450)}) {
        d->setFrameSize(frame);
        d->step(1.f / 60);
        expectFits(demo, std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    }
    d->reset();
}
