// The rating dialog: the greeting, the rating from the touch's place on the strip, and where
// each rating leads (store comment, feedback box, "rate first").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestEnv.h"
#include "data/SettingAccess.h"
#include "dialogs/ExitRateLayer.h"
#include "dialogs/OpinionView.h"
#include "engine/ui/ImageView.h"

namespace {

// Drives the rating dialog with touches on its strip and button taps, then reads the outcome from
// the stars' pictures, the toasts, the host calls and the view stack. Helpers turn a star's place
// into a world point and the five pictures into a string such as "11000". They all read rating_,
// so a dialog must be opened first. Time is stepped with advance(), which lets tests look at
// chosen moments of the greeting, when the stars light up and go out by themselves.
class ExitRateLayerTest : public DialogTest {
protected:
    ExitRateLayer* openRating() { return rating_ = open(ExitRateLayer::create()); }

    zen::Node* strip() const { return rating_->getNodeByName("Rate_bg"); }
    // The position is in the space of the star's parent, and callers pass it to onStrip() as a
    // strip coordinate, so the two spaces must agree.
    float starX(int i) const {
        return rating_->getNodeByName("star_" + std::to_string(i))->getPositionX();
    }
    // The world point of x on the strip, at the strip's middle height.
    zen::Vec2 onStrip(float x) const {
        return strip()->convertToWorldSpace({x, strip()->getContentSize().height * 0.5f});
    }
    void touchStrip(float x) {
        events().dispatchTouchBegan(0, onStrip(x));
        events().dispatchTouchEnded(0, onStrip(x));
    }
    // "1" for a full star, "0" for an empty one, left to right.
    std::string lit() const {
        std::string out;
        for (int i = 0; i < ExitRateLayer::kStarCount; ++i) {
            auto* star =
                dynamic_cast<zen::ImageView*>(rating_->getNodeByName("star_" + std::to_string(i)));
            // Compares picture names, so a star showing anything but the full picture counts as
            // empty.
            out += star->getTextureName() == ExitRateLayer::kFullStar ? '1' : '0';
        }
        return out;
    }

    ExitRateLayer* rating_ = nullptr;
};

TEST_F(ExitRateLayerTest, TheTouchsPlaceOnTheStripGivesTheRating) {
    openRating();
    advance(2.0);  // the greeting is over
    // The middle star is c and s is the distance between neighbours. With even spacing, c - 1.5s
    // lies halfway between the first two stars.
    const float c = starX(2);
    const float s = c - starX(1);
    struct Case {
        float x;
        int rating;
        const char* lit;
    };
    // A touch goes to the nearest star, and a tie goes to the star closer to the middle: c - 1.5s
    // gives 2, not 1, and c + 1.5s gives 4, not 5. Touches at the ends of the strip still give 1
    // and 5.
    const std::vector<Case> cases = {
        {c, 3, "11100"},                                // the middle star
        {0, 1, "10000"},                                // far left
        {strip()->getContentSize().width, 5, "11111"},  // far right
        {starX(0), 1, "10000"},
        {starX(1), 2, "11000"},
        {starX(3), 4, "11110"},
        {starX(4), 5, "11111"},
        {c - 1.5f * s, 2, "11000"},  // on a boundary the nearer middle wins
        {c + 1.5f * s, 4, "11110"},
        {c - 0.5f * s, 3, "11100"},
        {c + 0.5f * s, 3, "11100"},
    };
    // All cases run on one open dialog, so a lower rating after a higher one must also put stars
    // out, as when 5 is followed by 1.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        touchStrip(k.x);
        EXPECT_EQ(rating_->getRating(), k.rating);
        EXPECT_EQ(lit(), k.lit);
    }
}

TEST_F(ExitRateLayerTest, DraggingAlongTheStripFollowsTheFinger) {
    openRating();
    events().dispatchTouchBegan(0, onStrip(starX(0)));
    EXPECT_EQ(rating_->getRating(), 1);
    // The rating must change during the move itself, before the finger is lifted.
    events().dispatchTouchMoved(0, onStrip(starX(3)));
    EXPECT_EQ(rating_->getRating(), 4);
    events().dispatchTouchEnded(0, onStrip(starX(3)));
    EXPECT_EQ(rating_->getRating(), 4);
}

TEST_F(ExitRateLayerTest, AppearingMarksTheGameRatedAndGreetsWithTheStars) {
    ASSERT_FALSE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isRated));
    // Pushed directly, because open() would let 0.35 s of the greeting pass before the first
    // check.
    stack()->pushView(rating_ = ExitRateLayer::create());
    // Showing the dialog is enough to set the flag. The rating is still 0 at this point.
    EXPECT_TRUE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isRated));
    EXPECT_EQ(rating_->getRating(), 0);
    EXPECT_EQ(lit(), "00000");
    // The steps add up to 0.45, 0.55, 0.85 and 1.55 s after the push. The first star must light
    // between the first two moments.
    advance(0.45);
    EXPECT_EQ(lit(), "00000");
    advance(0.1);  // 0.55 s: the first has lit
    EXPECT_EQ(lit(), "10000");
    advance(0.3);  // 0.85 s: all lit, none gone out yet (the last goes out first, at 1.42 s)
    EXPECT_EQ(lit(), "11111");
    advance(0.7);  // 1.55 s
    EXPECT_EQ(lit(), "00000");
    for (int i = 0; i < ExitRateLayer::kStarCount; ++i)
        EXPECT_NEAR(rating_->getNodeByName("star_" + std::to_string(i))->getScale(),
                    ExitRateLayer::kRestScale, 1e-4);
}

TEST_F(ExitRateLayerTest, ARatingGivenDuringTheGreetingStaysOnShow) {
    stack()->pushView(rating_ = ExitRateLayer::create());
    // At 0.9 s every star is lit by the greeting and none has gone out. The touch falls in that
    // gap, and the check at 2.4 s shows that the greeting's ending did not wipe the two chosen
    // stars.
    advance(0.9);
    touchStrip(starX(1));
    advance(1.5);
    EXPECT_EQ(rating_->getRating(), 2);
    EXPECT_EQ(lit(), "11000");
}

TEST_F(ExitRateLayerTest, SubmittingWithoutARatingAsksForOneAndStays) {
    openRating();
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(toasts(), std::vector<std::string>{ExitRateLayer::kRateFirstToast});
    // The dialog must still be on top, so the player can rate and submit again.
    EXPECT_EQ(stack()->getCurViewTypeID(), ExitRateLayer::kViewTypeId);
    EXPECT_EQ(calls("showComment"), 0);
}

TEST_F(ExitRateLayerTest, EachRatingLeadsWhereItShould) {
    struct Case {
        int star;  // the star touched
        int comments;
        int topType;  // after the dialog has closed
    };
    // Ratings 1 to 3 open the feedback box and make no comment call. Ratings 4 and 5 call the
    // store comment once and leave no view open, which the stack reports as type 0.
    const std::vector<Case> cases = {{0, 0, OpinionView::kViewTypeId},
                                     {1, 0, OpinionView::kViewTypeId},
                                     {2, 0, OpinionView::kViewTypeId},
                                     {3, 1, 0},
                                     {4, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star + 1);
        // Ratings 1 to 3 leave the feedback box open, so the stack is emptied before the next
        // case. The host calls are cleared too, which makes each count belong to one case.
        stack()->clearView();
        host_->calls.clear();
        openRating();
        touchStrip(starX(c.star));
        ASSERT_EQ(rating_->getRating(), c.star + 1);
        ASSERT_TRUE(tap("Button_yes"));
        advance(DialogTest::kSettle);
        EXPECT_EQ(calls("showComment"), c.comments);
        EXPECT_EQ(stack()->getCurViewTypeID(), c.topType);
        EXPECT_EQ(stack()->getTagStack().size(), c.topType ? 1u : 0u);
    }
}

TEST_F(ExitRateLayerTest, ThreeStarsThenAnInstantConfirmThanksAndCloses) {
    openRating();
    touchStrip(starX(2));
    ASSERT_TRUE(tap("Button_yes"));
    advance(DialogTest::kSettle);
    ASSERT_EQ(stack()->getCurViewTypeID(), OpinionView::kViewTypeId);
    // Both dialogs name their confirm button "Button_yes". By now the rating dialog has closed, so
    // this tap reaches the feedback box, with no text entered.
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(stack()->getCurTag(), 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{OpinionView::kThanksToast});
}

TEST_F(ExitRateLayerTest, LaterTheCrossAndATapOutsideThePanelClose) {
    for (const char* button : {"Button_no", "Button_1"}) {
        SCOPED_TRACE(button);
        openRating();
        ASSERT_TRUE(tap(button));
        // One frame is enough for the dialog to leave the stack.
        advance(1.0 / 60);
        EXPECT_EQ(stack()->getCurTag(), 0);
    }
    openRating();
    zen::Node* panel = rating_->getTouchCloseNode();
    ASSERT_NE(panel, nullptr);
    // This point is in the panel's own space, while the tap at (360, 40) below is in world space
    // and misses the panel.
    tapAt(panel->convertToWorldSpace({20, 20}));  // inside, clear of the controls
    EXPECT_EQ(stack()->getCurViewTypeID(), ExitRateLayer::kViewTypeId);
    tapAt({360, 40});
    EXPECT_EQ(stack()->getCurTag(), 0);
    EXPECT_EQ(calls("showComment"), 0);
}

}  // namespace
