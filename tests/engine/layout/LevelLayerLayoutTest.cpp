// The shipped level banner layout, loaded by its game name and played to its end on the virtual clock.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace zen {
namespace {

class LevelLayerLayoutTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({ZINTRA_ASSET_DIR});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        LayoutTest::TearDown();
    }
    std::vector<std::string> savedPaths_;
};

TEST_F(LevelLayerLayoutTest, BannerHasItsTextsAndAni0EndsOnceThenTheBannerCanRemoveItself) {
    LayoutResult banner = LayoutLoader::load("LevelLayer.csb");
    ASSERT_TRUE(banner);
    // Every picture and the font are found: nothing at warning level or above.
    for (const LogLine& line : linesAtLeast(LogLevel::Warn)) ADD_FAILURE() << line.text;

    // The view fills these by name wherever they sit in the tree.
    for (const char* name : {"Text_1", "Text_2", "Score"}) {
        auto* text = dynamic_cast<Text*>(banner.root->findDescendantByName(name));
        ASSERT_NE(text, nullptr) << name;
        text->setString(std::string(name) == "Score" ? "2500" : "12");
        EXPECT_GT(text->getContentSize().width, 0) << name;
    }
    Node* panel = banner.root->findDescendantByName("Node_banner");
    ASSERT_NE(panel, nullptr);

    scene_->addChild(banner.root.get());
    int ends = 0;
    banner.timeline->setAnimationEndCallback("ani0", [&] {
        ++ends;
        banner.root->removeFromParent();
    });
    ASSERT_TRUE(banner.timeline->play("ani0", false));
    // It comes in from off the screen, transparent, and its texts fade with it.
    Node* level = banner.root->findDescendantByName("Text_1");
    EXPECT_GT(panel->getPositionX(), 720);
    EXPECT_EQ(level->getDisplayedOpacity(), 0);

    Director* director = Director::getInstance();
    for (int i = 0; i < 60; ++i) director->advance(1.0 / 60);  // 1 s: held in the middle
    EXPECT_NEAR(panel->getPositionX(), 360, 0.5);
    EXPECT_EQ(level->getDisplayedOpacity(), 255);
    EXPECT_EQ(ends, 0);

    for (int i = 0; i < 59; ++i) director->advance(1.0 / 60);
    EXPECT_EQ(ends, 0) << "ended a frame early";
    director->advance(1.0 / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(banner.root->getParent(), nullptr);
    EXPECT_LT(panel->getPositionX() + panel->getContentSize().width / 2, 0) << "left the screen";

    for (int i = 0; i < 120; ++i) director->advance(1.0 / 60);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace zen
