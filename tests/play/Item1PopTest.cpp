// The colour wand's picker: which colours it offers in each mode, where the bubble and its
// pointer go, and what a tap on a colour reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayTestEnv.h"
#include "board/GameModeSource.h"
#include "data/ThemeResources.h"
#include "engine/testing/NodeFinder.h"
#include "play/Item1Pop.h"
#include "ui/DesignResolution.h"

namespace {

// Each test installs a game mode, opens a picker for it, then calls setProperty with the star's
// own colour and its position before looking at the buttons or the bubble. One picker is given
// several stars in turn, so setProperty must refresh everything it set the time before.
class Item1PopTest : public PlayTest {
protected:
    // A picker in that game mode, shown on a stage as the play screen's layout root holds it.
    Item1Pop* open(int mode) {
        // The mode is set before the picker is created, because the layout it loads depends on it.
        // The lambda holds its own copy of the mode, so it stays valid after this method returns.
        GameModeSource::set([mode] { return mode; });
        Item1Pop* pop = Item1Pop::create();
        // This check does not stop the test, so the null guard below is needed and callers assert
        // on the result.
        EXPECT_NE(pop, nullptr);
        if (pop) stage_->addChild(pop, 8);
        return pop;
    }
};

TEST_F(Item1PopTest, OffersEveryColourOfTheModeButTheStarsOwn) {
    for (int mode : {GameModeSource::kEasy, GameModeSource::kNormal}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Item1Pop* pop = open(mode);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->csbName(), mode == GameModeSource::kEasy ? "Item12.csb" : "Item1.csb");
        // The mode's value doubles as its number of colours. In normal mode, with five, a star of
        // colour 2 must be offered 0, 1, 3 and 4, in that order.
        for (int own = 0; own < mode; ++own) {
            pop->setProperty(own, 360, 600);
            std::vector<int> expected;
            for (int c = 0; c < mode; ++c)
                if (c != own) expected.push_back(c);
            EXPECT_EQ(pop->offeredColours(), expected) << "own colour " << own;
            // Each button wears its colour's piece at the piece's size.
            for (zen::Button* button : pop->colourButtons) {
                // A slot may be empty or hidden, and neither has a look to check.
                if (!button || !button->isVisible()) continue;
                // The button's tag is the colour it stands for.
                EXPECT_EQ(button->getNormalTextureName(),
                          MYGAMESAPCE::getStarFrameName(button->getTag()));
                EXPECT_EQ(button->getContentSize(), button->getNormalTextureSize());
            }
        }
        pop->removeFromParent();
    }
}

TEST_F(Item1PopTest, TheBubbleStaysOnScreenWithItsPointerUnderTheStar) {
    for (int mode : {GameModeSource::kEasy, GameModeSource::kNormal}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Item1Pop* pop = open(mode);
        ASSERT_NE(pop, nullptr);
        const float w = pop->getRootNode()->getContentSize().width;
        const float screen = DesignResolution::kWidth;
        // The cases below need a bubble narrower than the screen, or it could not fit between both
        // edges.
        ASSERT_GT(w, 0.0f);
        ASSERT_LT(w, screen);
        struct Case {
            const char* where;
            float x, left;
        };
        // The bubble is centred on the star, then held between 0 and the screen width less its
        // own. If it were 400 wide, a star at 360 would put its left edge at 160 and the pointer
        // at 200 inside it; a star at 49.5 would ask for -150.5, get 0, and have the pointer at
        // 49.5.
        const std::vector<Case> cases = {
            {"left edge", 49.5f, 0},
            {"middle", 360, 360 - w / 2},
            {"right edge", 670.5f, screen - w},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            const float y = 550;
            pop->setProperty(0, c.x, y);
            EXPECT_FLOAT_EQ(pop->getPositionX(), c.left);
            EXPECT_FLOAT_EQ(pop->getPositionY(), y + Item1Pop::kAboveStar);
            EXPECT_FLOAT_EQ(pop->pointer->getPositionX(), c.x - c.left);
            // The whole bubble is on screen and the pointer's tip is over the star.
            EXPECT_GE(pop->getPositionX(), 0.0f);
            EXPECT_LE(pop->getPositionX() + w, screen);
            EXPECT_FLOAT_EQ(pop->getPositionX() + pop->pointer->getPositionX(), c.x);
        }
        pop->removeFromParent();
    }
}

TEST_F(Item1PopTest, ATapOnAColourReportsThatColourWithTheSelectSound) {
    Item1Pop* pop = open(GameModeSource::kNormal);
    ASSERT_NE(pop, nullptr);
    std::vector<int> picked;
    // The picker only reports a tap and stays open, so four taps in a row all arrive here.
    pop->set([&picked](int colour) { picked.push_back(colour); });
    pop->setProperty(2, 360, 600);
    // No null check here: the normal layout has to fill every slot.
    for (zen::Button* button : pop->colourButtons) {
        const zen::Vec2 p = zen::testing::worldCentre(button);
        director()->getEventDispatcher().dispatchTouchBegan(0, p);
        director()->getEventDispatcher().dispatchTouchEnded(0, p);
    }
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(soundsNamed("select.mp3").size(), 4u);
}

}  // namespace
