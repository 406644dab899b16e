// The star node on the stepped clock: pictures, marks, selection, hint, pops, payout and moves,
// and a real board chaining its removal steps through the nodes' end callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayTestEnv.h"
#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/InstantStar.h"
#include "data/ThemeResources.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/PlistReader.h"

namespace {

using MYGAMESAPCE::getStarFrameName;
using MYGAMESAPCE::getStarSelectFrame;

// Runs star nodes on a clock stepped in frames of 1/60 second and checks what they show, where
// they stand and when their callbacks run. A star is linked to a board record: the test changes
// the record, tells the node, and the node animates towards it. Most timing checks stop one frame
// before the expected moment and then take that frame, which pins the moment down. The last test
// lets a real engine drive the nodes, where each removal step waits for their end callbacks, and
// compares the result with a board that settles at once.
bool showsPicture(const zen::Sprite* sprite, const std::string& name) {
    auto frame = zen::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Pictures are told apart by their texture, so two frames cut from one texture would count as
    // the same. A null sprite or a name that is not in the cache gives false.
    return sprite && frame && sprite->getSpriteFrame() && sprite->getTexture() == frame->texture();
}

// Looks at direct children only. The tests pass the stage, because a pop puts its burst in the
// board's parent and not on the board.
std::vector<zen::ParticleSystem*> particlesOn(zen::Node* parent) {
    std::vector<zen::ParticleSystem*> out;
    for (const auto& child : parent->getChildren())
        if (auto* p = dynamic_cast<zen::ParticleSystem*>(child.get())) out.push_back(p);
    return out;
}

// Counts Star nodes and skips other children. A star leaves the count when it is removed from the
// board, not when its pop starts.
size_t starsOn(const zen::Node* board) {
    size_t n = 0;
    for (const auto& child : board->getChildren())
        if (dynamic_cast<Star*>(child.get())) ++n;
    return n;
}

class StarTest : public PlayTest {
protected:
    // Added to a cell position, this gives the same point in the stage's coordinates: cell 0, 0 at
    // 34.5, 34.5 becomes 49.5, 284.5. The stage's own offset is left out, as the burst positions
    // are relative to the stage.
    zen::Vec2 boardOffset() const { return board_->getPosition(); }
};

// ---------------------------------------------------------------- creation and look

TEST_F(StarTest, CreateLinksTheRecordAndStandsOnItsCell) {
    struct Case {
        int row, col;
        unsigned colour;
        float x, y;
    };
    // Cells are 69 wide and high and a star stands at the centre, with x taken from the column and
    // y from the row. Row 2, column 7 gives x = 7 * 69 + 34.5 = 517.5 and y = 2 * 69 + 34.5 =
    // 172.5.
    const Case cases[] = {
        {0, 0, 0, 34.5f, 34.5f}, {9, 9, 4, 655.5f, 655.5f}, {2, 7, 2, 517.5f, 172.5f}};
    for (const Case& c : cases) {
        StarData* d = record(c.row, c.col, c.colour);
        Star* star = place(d);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(d->star, star);
        EXPECT_EQ(star->getStarData(), d);
        EXPECT_EQ(star->getPosition(), zen::Vec2(c.x, c.y)) << c.row << "," << c.col;
        EXPECT_EQ(Star::cellPosition(c.row, c.col), zen::Vec2(c.x, c.y));
        EXPECT_EQ(star->getShowRow(), c.row);
        EXPECT_EQ(star->getShowCol(), c.col);
        EXPECT_EQ(star->getShowColor(), static_cast<int>(c.colour));
        EXPECT_EQ(star->getMoveDownDistance(), 0);
        EXPECT_TRUE(showsPicture(star, getStarFrameName(static_cast<int>(c.colour))));
        ASSERT_NE(star->getSelectFrame(), nullptr);
        EXPECT_FALSE(star->getSelectFrame()->isVisible());
        const zen::Size size = star->getContentSize();
        // The frame is a child of the star, so its centre is half the star's content size and does
        // not depend on the cell.
        EXPECT_EQ(star->getSelectFrame()->getPosition(),
                  zen::Vec2(size.width / 2, size.height / 2));
    }
}

TEST_F(StarTest, CreateFailsWithoutAPictureAndLeavesTheRecordAlone) {
    director()->reset();  // no theme applied: no star picture exists yet
    StarData* d = record(1, 1, 0);
    EXPECT_EQ(Star::create(d), nullptr);
    // The link from record to node is made only once the picture is found, so a failed create
    // leaves no pointer behind.
    EXPECT_EQ(d->star, nullptr);
    EXPECT_TRUE(logged("star"));
    EXPECT_EQ(Star::create(nullptr), nullptr);
}

TEST_F(StarTest, ThemeChangeAndColourWandRedrawThePictures) {
    StarData* d = record(0, 0, 2);
    Star* star = place(d);
    ASSERT_NE(star, nullptr);
    // Colours count from 0 and picture names from 1, so colour 2 is star_3. In theme 4 the name of
    // the selection frame carries the colour too.
    EXPECT_TRUE(showsPicture(star, "resource/main_ui_skin_star_3.png"));
    EXPECT_TRUE(showsPicture(star->getSelectFrame(), "resource/main_ui_skin_frame.png"));

    stack()->setTheme(4);
    star->updateColorIdx();
    EXPECT_TRUE(showsPicture(star, "resource/main_ui_skin_animal_3.png"));
    EXPECT_TRUE(showsPicture(star->getSelectFrame(), "resource/main_ui_skin_animal_3_frame.png"));

    // The wand: the record takes the new colour, the node blinks and then shows it.
    d->color = 4;
    int done = 0;
    star->changeColor([&] { ++done; });
    advance(Star::kColourBlink - kFrame);
    EXPECT_EQ(done, 0);
    // The node keeps the colour it shows apart from the record's: the record already says 4, but
    // the node shows 2 until the blink is over.
    EXPECT_EQ(star->getShowColor(), 2);
    advance(kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(star->getShowColor(), 4);
    EXPECT_TRUE(star->isVisible());
    EXPECT_TRUE(showsPicture(star, "resource/main_ui_skin_animal_5.png"));
    EXPECT_TRUE(showsPicture(star->getSelectFrame(), "resource/main_ui_skin_animal_5_frame.png"));
}

TEST_F(StarTest, CoinAndChestMarksSitAtTheCentre) {
    StarData* coin = record(0, 0, 1);
    // The flag goes on the record before place is called, because place reads it to decide which
    // mark to set.
    coin->isCoin = true;
    Star* coinStar = place(coin);
    StarData* chest = record(0, 1, 1);
    chest->isChest = true;
    Star* chestStar = place(chest);
    Star* plain = placeNew(0, 2, 1);
    ASSERT_TRUE(coinStar && chestStar && plain);

    const zen::Size size = coinStar->getContentSize();
    const zen::Vec2 centre(size.width / 2, size.height / 2);
    ASSERT_NE(coinStar->getMarkSprite(), nullptr);
    EXPECT_TRUE(showsPicture(coinStar->getMarkSprite(), Star::kCoinMark));
    EXPECT_FLOAT_EQ(coinStar->getMarkSprite()->getScale(), 0.5f);
    EXPECT_EQ(coinStar->getMarkSprite()->getPosition(), centre);
    ASSERT_NE(chestStar->getMarkSprite(), nullptr);
    EXPECT_TRUE(showsPicture(chestStar->getMarkSprite(), Star::kChestMark));
    EXPECT_FLOAT_EQ(chestStar->getMarkSprite()->getScale(), 0.8f);
    EXPECT_TRUE(chestStar->getIsChest());
    EXPECT_EQ(plain->getMarkSprite(), nullptr);

    // Clearing the flag the mark does not show leaves it; clearing its own hides it.
    chestStar->setIsCoin(false);
    EXPECT_TRUE(chestStar->getMarkSprite()->isVisible());
    coinStar->setIsCoin(false);
    EXPECT_FALSE(coinStar->getIsCoin());
    EXPECT_FALSE(coinStar->getMarkSprite()->isVisible());
    // A coin mark turned into a chest mark changes its picture and scale.
    coinStar->setIsChest(true);
    EXPECT_TRUE(coinStar->getMarkSprite()->isVisible());
    EXPECT_TRUE(showsPicture(coinStar->getMarkSprite(), Star::kChestMark));
    EXPECT_FLOAT_EQ(coinStar->getMarkSprite()->getScale(), 0.8f);
}

// ---------------------------------------------------------------- selection and hint

TEST_F(StarTest, SelectBouncesAndUnselectPutsTheStarBackOnItsCell) {
    Star* star = placeNew(3, 4, 0);
    const zen::Vec2 cell = Star::cellPosition(3, 4);
    star->onSelect();
    EXPECT_TRUE(star->getSelectFrame()->isVisible());
    EXPECT_EQ(star->getNumberOfRunningActionsByTag(Star::kSelectTag), 1u);
    advance(0.2);
    EXPECT_GT(star->getPositionY(), cell.y);
    EXPECT_FLOAT_EQ(star->getPositionX(), cell.x);
    // Together with the 0.2 above this is exactly two halves, one up and one down.
    advance(2 * Star::kSelectHalf - 0.2);
    EXPECT_EQ(star->getPosition(), cell) << "up and back again";
    EXPECT_EQ(star->getNumberOfRunningActionsByTag(Star::kSelectTag), 0u);

    // Selected twice and let go in mid-air.
    star->onSelect();
    advance(0.1);
    // The second select comes while the star is above its cell. The bounce must still rest on the
    // cell, not on the height reached at that moment, or the unselect below would leave the star
    // off its place.
    star->onSelect();
    advance(0.25);
    star->onUnSelect();
    EXPECT_EQ(star->getPosition(), cell);
    EXPECT_FALSE(star->getSelectFrame()->isVisible());
    EXPECT_EQ(star->getNumberOfRunningActionsByTag(Star::kSelectTag), 0u);
    // A bounce still running after the unselect would move the star during this second.
    advance(1.0);
    EXPECT_EQ(star->getPosition(), cell);
}

TEST_F(StarTest, HintPulsesUntilStopped) {
    Star* star = placeNew(0, 0, 3);
    star->runHintAct();
    star->runHintAct();  // a second start does not stack a second pulse
    EXPECT_EQ(star->getNumberOfRunningActionsByTag(Star::kHintTag), 1u);
    // One pulse is shrink, grow and rest in that order, so the scale is at its lowest here and
    // back at 1 after the grow.
    advance(Star::kHintShrink);
    EXPECT_FLOAT_EQ(star->getScale(), Star::kHintScale);
    advance(Star::kHintGrow);
    EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
    // Goes 0.2 seconds past the rest, into the shrink of the second pulse, so that the stop below
    // has a changed scale to put back.
    advance(Star::kHintRest + 0.2);
    EXPECT_LT(star->getScale(), 1.0f) << "the second pulse has begun";
    star->stopHintAct();
    EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
    EXPECT_EQ(star->getNumberOfRunningActionsByTag(Star::kHintTag), 0u);
    advance(1.0);
    EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
}

// ---------------------------------------------------------------- moves and the end callback

TEST_F(StarTest, MovesReachTheirCellExactlyAtTheirDurationAndThenRunTheCallbackOnce) {
    struct Case {
        const char* what;
        int toRow, toCol;
        std::function<void(Star*)> start;
        double duration;  // until the star stands on its cell
        double settle;    // further wait before the callback
    };
    // A star starts at row 5, column 6. A fall takes 0.1 seconds plus 0.15 for each row, so going
    // to row 2 takes 0.55 and the callback comes at 0.60. A slide takes 0.15 for each column and
    // has no settle: two columns take 0.30 and the callback runs in the frame of arrival.
    const Case cases[] = {
        {"fall of three rows", 2, 6, [](Star* s) { s->onDataChange(); }, 0.1 + 3 * 0.15, 0.05},
        {"fall of one row", 4, 6, [](Star* s) { s->moveToDown(); }, 0.1 + 0.15, 0.05},
        {"slide of two columns", 5, 4, [](Star* s) { s->onDataChange(); }, 2 * 0.15, 0.0},
        {"glide after a shuffle", 1, 8, [](Star* s) { s->moveToNewPos(); }, 0.2, 0.1},
    };
    for (const Case& c : cases) {
        StarData* d = record(5, 6, 1);
        Star* star = place(d);
        d->row = c.toRow;
        d->col = c.toCol;
        const zen::Vec2 cell = Star::cellPosition(c.toRow, c.toCol);
        int calls = 0;
        // Attached before the move starts, because starting takes the callback off the node and
        // carries it along.
        star->setActionEndCallback([&calls] { ++calls; });
        c.start(star);
        EXPECT_FALSE(star->hasActionEndCallback()) << c.what << ": carried by the move";
        // The shown row and column change as soon as the move starts, well before the position
        // gets there.
        EXPECT_EQ(star->getShowRow(), c.toRow) << c.what;
        EXPECT_EQ(star->getShowCol(), c.toCol) << c.what;

        advance(c.duration - kFrame);
        EXPECT_NE(star->getPosition(), cell) << c.what << ": there a frame early";
        EXPECT_EQ(calls, 0) << c.what;
        advance(kFrame);
        EXPECT_EQ(star->getPosition(), cell) << c.what;
        if (c.settle > 0) {
            EXPECT_EQ(calls, 0) << c.what << ": the callback waits for the settle";
            advance(c.settle);
        }
        EXPECT_EQ(calls, 1) << c.what;

        // The next move carries only what is attached to it then.
        d->col = 0;
        star->onDataChange();
        advance(2.0);
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(star->getPosition(), Star::cellPosition(c.toRow, 0)) << c.what;
    }
}

TEST_F(StarTest, FallDistanceIsReadBeforeTheFall) {
    StarData* d = record(7, 2, 0);
    Star* star = place(d);
    d->row = 3;
    // The distance is the shown row less the record's row, here 7 - 3 = 4. Starting the fall
    // updates the shown row, after which the difference is 0, so a caller needing the distance
    // must ask first.
    EXPECT_EQ(star->getMoveDownDistance(), 4);
    star->onDataChange();
    EXPECT_EQ(star->getMoveDownDistance(), 0);
}

TEST_F(StarTest, DataChangeOnAStarThatDidNotMoveDoesNothing) {
    Star* star = placeNew(4, 4, 2);
    int calls = 0;
    star->setActionEndCallback([&calls] { ++calls; });
    // The record still has the row and column the node shows, so no move starts. The callback is
    // neither run nor dropped.
    star->onDataChange();
    EXPECT_EQ(star->getNumberOfRunningActions(), 0u);
    advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(star->hasActionEndCallback()) << "kept for the animation that comes next";
    EXPECT_EQ(star->getPosition(), Star::cellPosition(4, 4));
}

// ---------------------------------------------------------------- pops

TEST_F(StarTest, PopPitchRisesByATenthUpToTheTopFromTheTenthStar) {
    // The pitch is 1 plus a tenth of the order, held at 2: order 7 gives 1.7, order 10 reaches 2.0
    // and order 12 stays there.
    const float expected[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f,
                              1.7f, 1.8f, 1.9f, 2.0f, 2.0f, 2.0f};
    for (int order = 0; order <= 12; ++order) {
        EXPECT_NEAR(Star::popPitch(order), expected[order], 1e-6) << order;
        // Spreads the thirteen stars over separate cells: order 12 goes to row 2, column 1.
        placeNew(order % 10, order / 10, 0)->onDestory(order);
    }
    advance(1.0);
    const auto pops = soundsNamed("pop_star.mp3");
    // The sounds are compared by their place in the history, which checks that the stars pop in
    // their order as well as at their pitch.
    ASSERT_EQ(pops.size(), 13u);
    for (int order = 0; order <= 12; ++order)
        EXPECT_NEAR(pops[static_cast<size_t>(order)].pitch, expected[order], 1e-6) << order;
    EXPECT_EQ(starsOn(board_.get()), 0u);
}

TEST_F(StarTest, PopBurstsInItsTurnAndLeavesTheBoardAfterwards) {
    struct Case {
        int theme;
        unsigned colour;
    };
    const Case cases[] = {{1, 0}, {2, 3}, {4, 4}};
    for (const Case& c : cases) {
        stack()->setTheme(c.theme);
        StarData* d = record(2, 3, c.colour);
        Star* star = place(d);
        zen::RefPtr<Star> keep(star);  // to look at it once it has left the board
        int calls = 0;
        star->setActionEndCallback([&calls] { ++calls; });
        const int order = 3;
        // The record is let go here, but the burst comes three staggers later. By then the node
        // has to work from the cell and colour it keeps itself.
        star->onDestory(order);
        EXPECT_EQ(star->getStarData(), nullptr) << "the board deletes the record next";

        advance(order * Star::kPopStagger - kFrame);
        EXPECT_TRUE(particlesOn(stage_.get()).empty());
        advance(kFrame);
        const auto bursts = particlesOn(stage_.get());
        ASSERT_EQ(bursts.size(), 1u);
        // The burst is a child of the stage, so the board's offset is added: cell 2, 3 is at
        // 241.5, 172.5 on the board and at 256.5, 422.5 on the stage.
        EXPECT_EQ(bursts[0]->getPosition(), Star::cellPosition(2, 3) + boardOffset());
        EXPECT_EQ(bursts[0]->getLocalZOrder(), Star::kParticleZOrder);
        // The expected values are read from the particle file of this theme and colour, so a burst
        // made from another file shows up in the comparisons that follow.
        const zen::ParticleConfig want =
            zen::ParticleConfig::fromValueMap(zen::PlistReader::readFile(
                MYGAMESAPCE::getStarParticleFile(c.theme, static_cast<int>(c.colour))));
        const zen::ParticleConfig& got = bursts[0]->getConfig();
        EXPECT_EQ(got.textureFileName, want.textureFileName) << c.theme;
        EXPECT_FLOAT_EQ(got.speed, want.speed) << c.theme;
        EXPECT_FLOAT_EQ(got.life, want.life) << c.theme;
        EXPECT_FLOAT_EQ(got.startColor.r, want.startColor.r) << c.theme << "/" << c.colour;
        EXPECT_FLOAT_EQ(got.startColor.g, want.startColor.g) << c.theme << "/" << c.colour;
        EXPECT_EQ(star->getParent(), board_.get());

        // The linger counts from the burst, not from the call that started the pop.
        advance(Star::kPopLinger - kFrame);
        EXPECT_EQ(star->getParent(), board_.get());
        EXPECT_EQ(calls, 0);
        advance(kFrame);
        EXPECT_EQ(star->getParent(), nullptr);
        EXPECT_EQ(calls, 1) << "the end callback follows the removal";
        EXPECT_FALSE(star->hasActionEndCallback());

        // The burst's life began together with the linger, so just the remainder is left to wait.
        advance(Star::kParticleLife - Star::kPopLinger);
        EXPECT_TRUE(particlesOn(stage_.get()).empty()) << "the burst goes a second after it came";
        advance(1.0);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(StarTest, ACoinStarPoppedInPlayPaysOneGemThatFliesToTheCounter) {
    StarData* d = record(0, 0, 1);
    d->isCoin = true;
    Star* star = place(d);
    int arrivals = 0;
    director()->getEventDispatcher().addCustomEventListener(PopViewManage::kEventUpdateGems,
                                                            [&](zen::EventCustom*) { ++arrivals; });
    const int before = MYGAMESAPCE::getGems();
    const size_t stageChildren = stage_->getChildrenCount();

    star->onDestory(0);
    star->onDestory(0);  // told twice, it still pays once
    advance(kFrame);
    // The gem is paid when the star pops, one frame in. The flight to the counter is display and
    // does not decide the payout.
    EXPECT_EQ(MYGAMESAPCE::getGems(), before + 1);
    EXPECT_TRUE(logged("pop twice"));
    // Burst, trail and gem, all in the board's parent.
    EXPECT_EQ(stage_->getChildrenCount(), stageChildren + 3);
    bool bumped = false;
    // Waits at most 180 frames, which is three seconds, and stops at the first frame in which the
    // counter's scale has changed.
    for (int i = 0; i < 180 && !bumped; ++i) {
        advance(kFrame);
        bumped = gemCounter_->getScale() != 1.0f;
    }
    EXPECT_TRUE(bumped) << "the counter is bumped when the gem lands";
    EXPECT_EQ(arrivals, 1);
    // Gives the bump time to return to scale 1 and the burst, trail and gem time to leave the
    // stage.
    advance(1.0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), before + 1);
    EXPECT_FLOAT_EQ(gemCounter_->getScale(), 1.0f);
    EXPECT_EQ(stage_->getChildrenCount(), stageChildren);
}

TEST_F(StarTest, TheBonusPopIsSilentPaysNothingAndRunsThenBeforeTheEndCallback) {
    StarData* d = record(1, 1, 3);
    d->isCoin = true;
    Star* star = place(d);
    std::vector<std::string> events;
    star->forgetData();
    // The star carries a coin mark, so it is this flag that the unchanged gem count further down
    // puts to the test.
    star->setIsEndPop(true);
    star->runEndBlink([&] { events.push_back("blinked"); });
    advance(Star::kEndBlink - kFrame);
    EXPECT_TRUE(events.empty());
    advance(kFrame);
    ASSERT_EQ(events, std::vector<std::string>{"blinked"});
    EXPECT_TRUE(star->isVisible());

    const int gems = MYGAMESAPCE::getGems();
    star->setActionEndCallback([&] { events.push_back("end"); });
    // This overload takes a callback instead of an order. The callback notes whether the star
    // still has a parent; the expected plain "then" means that removal comes first, then this
    // callback, then the end callback.
    star->onDestory([&] { events.push_back(star->getParent() ? "then on board" : "then"); });
    advance(Star::kBonusPopLinger - kFrame);
    EXPECT_EQ(events.size(), 1u);
    // The burst is already there one frame before the linger ends, while neither callback has run.
    EXPECT_EQ(particlesOn(stage_.get()).size(), 1u);
    advance(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"blinked", "then", "end"}));
    EXPECT_EQ(MYGAMESAPCE::getGems(), gems);
    EXPECT_TRUE(soundsNamed("pop_star.mp3").empty()) << "the board plays the bonus sound itself";
}

TEST_F(StarTest, ANodeGoneBeforeItsAnimationEndsRunsNothingAndReleasesItsCallback) {
    auto token = std::make_shared<int>(0);
    StarData* d = record(6, 0, 0);
    Star* falling = place(d);
    Star* waiting = placeNew(0, 5, 0);
    d->row = 0;
    falling->setActionEndCallback([token] { ++*token; });
    waiting->setActionEndCallback([token] { ++*token; });
    falling->onDataChange();
    // One reference is the test's own and two are the callbacks' copies. One copy travels with the
    // running fall and the other is still attached to the waiting star, so both ways of holding a
    // callback are covered.
    EXPECT_EQ(token.use_count(), 3);
    // A fall of six rows takes 0.1 + 6 * 0.15 = 1.0 second, so the star is still in the air when
    // the board is cleared.
    advance(0.2);
    // The play screen clears the board for a new one while the star is still falling.
    board_->removeAllChildren();
    advance(2.0);
    EXPECT_EQ(*token, 0);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(StarTest, ACounterClosedBeforeTheCoinPopsIsNotBumpedAndTheGemIsStillPaid) {
    StarData* d = record(0, 0, 1);
    d->isCoin = true;
    Star* star = place(d);
    scene_->removeChild(gemCounter_.get());
    // The fixture holds a reference of its own, which must go as well before the counter can be
    // released.
    gemCounter_ = nullptr;
    advance(kFrame);  // a removed node lives to the end of the frame
    EXPECT_EQ(Star::getCoinTarget(), nullptr);
    const int before = MYGAMESAPCE::getGems();
    star->onDestory(0);
    advance(3.0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), before + 1);
    EXPECT_EQ(starsOn(board_.get()), 0u);
}

// ---------------------------------------------------------------- a real board

// Two boards built from the same cells, one drawn by Star nodes on the clock, one by instant
// doubles, tapped alike until the board ends: every step must leave them the same.
class StarBoardTest : public StarTest {
protected:
    // One board with its logic and a record of what it reported. The callbacks capture this, so a
    // Side has to stay where it was built.
    struct Side {
        GameLogic logic;
        std::vector<bool> checks;
        std::vector<std::pair<int, bool>> scores;
        // Declared after logic and checks because members are built in that order and destroyed in
        // reverse: the engine is given a pointer to the logic, and its callback writes to checks.
        GameEngine engine{&logic, [this](bool ended) { checks.push_back(ended); }};
        Side() {
            logic.setScoreCallback(
                [this](int bonus, bool final) { scores.emplace_back(bonus, final); });
        }
        // A tap ends in one of two ways: the engine reports a check and play goes on, or the final
        // score arrives and the board is over. The caller must empty checks before each tap, or
        // the previous one would count.
        bool settled() const {
            return !checks.empty() || (!scores.empty() && scores.back().second);
        }
        // Takes the board in its save form, one number for each cell, so that two boards can be
        // compared in one step.
        std::vector<int> codes() const {
            std::vector<int> out(GameEngine::kCells);
            engine.getSaveData(out.data());
            return out;
        }
        // The first removable group in grid order, selected; null when none is left.
        StarData* selectFirstGroup() {
            for (StarData* d : engine.grid())
                if (d && engine.findSameStarNum(d) > logic.getSameNum()) return d;
            return nullptr;
        }
    };
};

TEST_F(StarBoardTest, ARealBoardDrivingStarsEndsLikeTheInstantDouble) {
    // Dealt once and saved, then loaded into both sides, since two separate deals would draw
    // different random boards.
    std::vector<int> cells(GameEngine::kCells);
    {
        GameLogic logic;
        GameEngine generator(&logic, nullptr);
        generator.resetData(false);
        generator.getSaveData(cells.data());
    }

    Side drawn;
    Side instant;
    drawn.engine.initData(cells.data());
    instant.engine.initData(cells.data());
    // The nodes have to be linked before the first tap, because the engine plays its steps through
    // each record's star.
    for (StarData* d : drawn.engine.grid()) {
        if (d) {
            ASSERT_NE(place(d), nullptr);
        }
    }
    // The doubles have no parent node to own them, so this vector keeps them until the test ends.
    std::vector<std::unique_ptr<InstantStar>> doubles;
    for (StarData* d : instant.engine.grid())
        if (d) doubles.push_back(std::make_unique<InstantStar>(d));

    int coinsPopped = 0;
    const int gemsBefore = MYGAMESAPCE::getGems();
    int taps = 0;
    for (; taps < 100; ++taps) {
        StarData* tappedDrawn = drawn.selectFirstGroup();
        StarData* tappedInstant = instant.selectFirstGroup();
        ASSERT_EQ(tappedDrawn == nullptr, tappedInstant == nullptr);
        if (!tappedDrawn) break;
        std::vector<StarData*> group;
        drawn.engine.getSelectedStars(&group);
        // Counted before the group is destroyed, because the engine deletes the records of popped
        // stars.
        for (const StarData* d : group) coinsPopped += d->isCoin ? 1 : 0;

        drawn.checks.clear();
        instant.checks.clear();
        int drawnDone = 0;
        drawn.engine.destroySelectedStars([&](int, bool) { ++drawnDone; });
        instant.engine.destroySelectedStars(nullptr);
        // The instant side has finished by the time its call returns. The drawn side needs frames,
        // at most 1200 or twenty seconds for a tap.
        ASSERT_TRUE(instant.settled());
        EXPECT_FALSE(drawn.settled()) << "the drawn board waits for its animations";
        for (int frame = 0; frame < 60 * 20 && !drawn.settled(); ++frame) advance(kFrame);
        ASSERT_TRUE(drawn.settled()) << "tap " << taps << " never settled";
        EXPECT_EQ(drawnDone, 1);
        ASSERT_EQ(drawn.codes(), instant.codes()) << "after tap " << taps;
        ASSERT_EQ(drawn.checks, instant.checks) << "after tap " << taps;
        // Settled without a check means that the final score came instead, so there is no board
        // left to compare.
        if (instant.checks.empty()) break;  // the board ended

        for (StarData* d : drawn.engine.grid()) {
            if (!d) continue;
            auto* star = dynamic_cast<Star*>(d->star);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->getPosition(), Star::cellPosition(d->row, d->col));
            EXPECT_EQ(star->getShowRow(), d->row);
            EXPECT_EQ(star->getShowCol(), d->col);
        }
        // Stars popped by this tap must have left the board node by now, not just the engine's
        // grid.
        EXPECT_EQ(starsOn(board_.get()), static_cast<size_t>(drawn.engine.starCount()));
    }
    // Guards against a board that ended after a few taps and so compared next to nothing.
    ASSERT_GT(taps, 3);
    // The bonus sequence of the drawn board pops the leftovers one by one on the clock.
    for (int frame = 0; frame < 60 * 60 && starsOn(board_.get()) > 0; ++frame) advance(kFrame);
    EXPECT_EQ(starsOn(board_.get()), 0u);
    // Compares the whole series of bonus and final reports, so the slow bonus sequence must give
    // the same steps as the instant one.
    EXPECT_EQ(drawn.scores, instant.scores);
    ASSERT_FALSE(drawn.scores.empty());
    EXPECT_TRUE(drawn.scores.back().second);
    EXPECT_EQ(drawn.engine.starCount(), 0);
    EXPECT_TRUE(drawn.engine.pendingStars().empty());
    EXPECT_EQ(MYGAMESAPCE::getGems(), gemsBefore + coinsPopped) << "only coins popped by taps pay";
}

}  // namespace
