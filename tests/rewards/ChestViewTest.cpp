// The random chest: its entrance, the late give-up, the opening video and the reward it draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "board/RandomSources.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/Texture.h"
#include "rewards/ChestView.h"
#include "rewards/OpenRewardView.h"
#include "rewards/RewardItem.h"
#include "platform/SceneEventLog.h"

namespace {

using Lines = std::vector<std::string>;
using Outcome = ChestView::Outcome;

const std::string kShown = "OnRandomBoxOpen||||";
const std::string kAsked = "OnRandomBoxClick||||";

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ChestViewTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        MYGAMESAPCE::setIsTurnPP(false);
    }
    void TearDown() override {
        RandomSources::setSharedGenerator(nullptr);
        RandomSources::setSeedSource({});
        MYGAMESAPCE::setIsTurnPP(false);
        chest_ = nullptr;
        HomePopupTest::TearDown();
    }

    // Every draw, the shared one and the shuffles' fresh ones, replays from `seed`.
    void seedDraws(std::uint32_t seed) {
        generator_.seed(seed);
        RandomSources::setSharedGenerator(&generator_);
        RandomSources::setSeedSource([seed] { return seed; });
    }
    // What the chest will draw from `seed`, found on a copy so the real draw still comes.
    Outcome outcomeFor(std::uint32_t seed, bool ppPossible) {
        seedDraws(seed);
        const Outcome outcome = ChestView::drawOutcome(ppPossible);
        seedDraws(seed);
        return outcome;
    }

    // Added the way the play screen adds it, and kept so a test can look at it after it left.
    ChestView* open(bool withOpener = true) {
        chest_ = ChestView::create();
        EXPECT_NE(chest_.get(), nullptr);
        chest_->set([this] { ++closes; });
        if (withOpener)
            chest_->setRewardOpener(
                [this](const ChestView::Reward& reward, std::function<void()> done) {
                    rewards.push_back(reward);
                    done_ = std::move(done);
                });
        root_->addChild(chest_.get(), ChestView::kZOrder);
        advance(0.5);
        return chest_.get();
    }
    bool isUp() const { return chest_ && chest_->getParent() == root_.get(); }
    static int chestsOpened() { return MYGAMESAPCE::getGameChestNum(); }

    zen::RefPtr<ChestView> chest_;
    std::vector<ChestView::Reward> rewards;
    std::function<void()> done_;
    int closes = 0;

private:
    std::mt19937 generator_;
};

TEST_F(ChestViewTest, PopsInUnderItsOwnShadeShowingTheChestOfThePPSwitch) {
    for (bool ppOn : {false, true}) {
        SCOPED_TRACE(ppOn ? "PP on" : "PP off");
        MYGAMESAPCE::setIsTurnPP(ppOn);
        host_->calls.clear();
        const size_t soundsBefore = effectsPlayed().size();
        chest_ = ChestView::create();
        root_->addChild(chest_.get(), ChestView::kZOrder);
        EXPECT_FLOAT_EQ(chest_->getScale(), ChestView::kPopInStartScale);
        advance(0.35);
        EXPECT_FLOAT_EQ(chest_->getScale(), 1.0f);
        EXPECT_TRUE(endsWith(chest_->chestSprite->getSpriteFrame()->texture()->path(),
                             ppOn ? "resource/gift_1.png" : "resource/gift_5.png"));
        EXPECT_FALSE(chest_->closeButton->isVisible());
        EXPECT_EQ(hostEvents(), Lines{kShown});
        const Lines sounds = effectsPlayed();
        EXPECT_EQ(Lines(sounds.begin() + static_cast<long>(soundsBefore), sounds.end()),
                  Lines{"Audio/swipeIn.mp3"});
        chest_->removeFromParent();
    }
}

TEST_F(ChestViewTest, GivingUpIsPossibleOnlyAfterThreeSecondsAndYieldsNothing) {
    ChestView* chest = open();
    tapWhere(chest->giveUpText);
    advance(2.0);
    tapWhere(chest->giveUpText);
    EXPECT_TRUE(isUp());
    EXPECT_FALSE(chest->closeButton->isVisible());

    advance(0.6);
    ASSERT_TRUE(tap("Text_giveup"));
    EXPECT_FALSE(isUp());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(chestsOpened(), 0);
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(adsShown().empty());
}

// Seeded draws: PP takes 500 of 1180 shares while it can be earned, and none otherwise, when
// gems and the three boosters share the chances equally.
TEST_F(ChestViewTest, DrawsOutcomesWithTheirWeights) {
    struct Case {
        bool ppPossible;
        std::map<Outcome, double> share;
    };
    const std::vector<Case> cases = {
        {true,
         {{Outcome::PP, 500.0 / 1180},
          {Outcome::Gems, 500.0 / 1180},
          {Outcome::Wand, 60.0 / 1180},
          {Outcome::Shuffle, 60.0 / 1180},
          {Outcome::Hammer, 60.0 / 1180}}},
        {false,
         {{Outcome::PP, 0.0},
          {Outcome::Gems, 0.25},
          {Outcome::Wand, 0.25},
          {Outcome::Shuffle, 0.25},
          {Outcome::Hammer, 0.25}}},
    };
    constexpr int kDraws = 20000;
    std::uint32_t shuffleSeed = 0;
    RandomSources::setSeedSource([&shuffleSeed] { return ++shuffleSeed; });
    std::mt19937 shared(2024);
    RandomSources::setSharedGenerator(&shared);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppPossible ? "PP possible" : "no PP");
        std::map<Outcome, int> counts;
        for (int i = 0; i < kDraws; ++i) ++counts[ChestView::drawOutcome(c.ppPossible)];
        EXPECT_EQ(counts.size(), c.ppPossible ? 5u : 4u)
            << "only the five outcomes, PP only if possible";
        for (const auto& [outcome, share] : c.share) {
            SCOPED_TRACE(static_cast<int>(outcome));
            EXPECT_NEAR(counts[outcome] / static_cast<double>(kDraws), share, 0.012);
        }
    }
}

// One seed for each outcome: the chest counts itself opened, hides, credits a booster itself,
// reports what it gave, and leaves once the reward's popup says it is done.
TEST_F(ChestViewTest, AWatchedVideoOpensTheChestForTheOutcomeDrawn) {
    MYGAMESAPCE::setIsTurnPP(true);
    std::map<Outcome, std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seeds.size() < 5 && seed < 5000; ++seed)
        seeds.emplace(outcomeFor(seed, true), seed);
    ASSERT_EQ(seeds.size(), 5u);

    const std::map<Outcome, SettingOption> boosters = {{Outcome::Wand, SettingOption::numItem_1},
                                                       {Outcome::Shuffle, SettingOption::numItem_2},
                                                       {Outcome::Hammer, SettingOption::numItem_3}};
    int opened = 0;
    for (const auto& [outcome, seed] : seeds) {
        SCOPED_TRACE(static_cast<int>(outcome));
        host_->calls.clear();
        rewards.clear();
        closes = 0;
        propsEvents = 0;
        ChestView* chest = open();
        ASSERT_TRUE(tap("Button_accept"));
        EXPECT_EQ(adsShown(), Lines{"1 OnRandomBox"});
        seedDraws(seed);
        answerVideo(true);

        EXPECT_EQ(chestsOpened(), ++opened);
        EXPECT_FALSE(chest->isVisible());
        ASSERT_EQ(rewards.size(), 1u);
        const ChestView::Reward& reward = rewards[0];
        EXPECT_EQ(reward.outcome, outcome);
        std::string report;
        if (outcome == Outcome::PP) {
            EXPECT_GE(reward.amount, 0.8f);
            EXPECT_LT(reward.amount, 1.5f);
            report = "pp|rewardType|" + SceneEventLog::value(reward.amount);
            EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 0.0f) << "the reward popup credits PP";
        } else if (outcome == Outcome::Gems) {
            EXPECT_FLOAT_EQ(reward.amount, 60.0f);
            EXPECT_TRUE(reward.giftLook);
            report = "coin|rewardType|60";
        } else {
            EXPECT_EQ(reward.icon, MYGAMESAPCE::getItemIcon(static_cast<int>(outcome) - 2));
            EXPECT_EQ(MYGAMESAPCE::getSettingOptionInt(boosters.at(outcome)), 1);
            EXPECT_EQ(propsEvents, 1);
            report = "tools|rewardType|1";
        }
        EXPECT_EQ(hostEvents(),
                  (Lines{kShown, kAsked, "OnRandomBoxOpenSucceed|rewardNum|" + report}));

        EXPECT_TRUE(isUp()) << "the chest waits for its reward's popup";
        done_();
        EXPECT_FALSE(isUp());
        EXPECT_EQ(closes, 1);
        done_();
        EXPECT_EQ(closes, 1) << "done once is done";
    }
    for (const auto& [outcome, option] : boosters)
        EXPECT_EQ(MYGAMESAPCE::getSettingOptionInt(option), 1);
}

// With no opener of its own the chest shows its reward itself: gems through the reward popup,
// which credits them, a booster through the item popup; closing either ends the chest.
TEST_F(ChestViewTest, WithoutAnOpenerTheChestShowsItsRewardInTheUsualPopups) {
    MYGAMESAPCE::setIsTurnPP(false);
    std::optional<std::uint32_t> gemsSeed, boosterSeed;
    for (std::uint32_t seed = 1; (!gemsSeed || !boosterSeed) && seed < 500; ++seed) {
        const Outcome drawn = outcomeFor(seed, false);
        if (drawn == Outcome::Gems && !gemsSeed) gemsSeed = seed;
        if (drawn == Outcome::Hammer && !boosterSeed) boosterSeed = seed;
    }
    ASSERT_TRUE(gemsSeed && boosterSeed);

    const int gemsBefore = MYGAMESAPCE::getGems();
    open(false);
    ASSERT_TRUE(tap("Button_accept"));
    seedDraws(*gemsSeed);
    answerVideo(true);
    EXPECT_EQ(topViewType(), OpenRewardView::kViewTypeId);
    EXPECT_TRUE(isUp()) << "the chest waits for its reward's popup";
    advance(OpenRewardView::kGemsDoneDelay + 0.5);
    EXPECT_EQ(MYGAMESAPCE::getGems(), gemsBefore + 60) << "credited once, by the popup";
    EXPECT_EQ(topViewType(), 0);
    EXPECT_FALSE(isUp());
    EXPECT_EQ(closes, 1);

    open(false);
    ASSERT_TRUE(tap("Button_accept"));
    seedDraws(*boosterSeed);
    answerVideo(true);
    EXPECT_EQ(topViewType(), RewardItem::kViewTypeId);
    EXPECT_EQ(MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_3), 1) << "the chest credits a booster itself";
    advance(RewardItem::kReadyDelay + 0.1);
    // The item popup takes a tap anywhere on its wrapper.
    auto& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(0, {360, 640});
    events.dispatchTouchEnded(0, {360, 640});
    EXPECT_EQ(topViewType(), 0);
    EXPECT_FALSE(isUp());
    EXPECT_EQ(closes, 2);
}

// PP needs both the switch and room below the ceiling; otherwise the chest draws as if off.
TEST_F(ChestViewTest, WithoutRoomForPPTheChestDrawsAsIfTheSwitchWereOff) {
    std::optional<std::uint32_t> ppSeed;
    for (std::uint32_t seed = 1; !ppSeed && seed < 100; ++seed)
        if (outcomeFor(seed, true) == Outcome::PP) ppSeed = seed;
    ASSERT_TRUE(ppSeed);
    const Outcome withoutPP = outcomeFor(*ppSeed, false);

    struct Case {
        const char* what;
        bool switchOn;
        float balance;
    };
    for (const Case& c : {Case{"switch off", false, 0.0f}, Case{"at the ceiling", true, 140.0f}}) {
        SCOPED_TRACE(c.what);
        rewards.clear();
        MYGAMESAPCE::setIsTurnPP(c.switchOn);
        MYGAMESAPCE::setSettingOptionFloat(SettingOption::numPP, c.balance);
        open();
        ASSERT_TRUE(tap("Button_accept"));
        seedDraws(*ppSeed);
        answerVideo(true);
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0].outcome, withoutPP);
        done_();
    }
}

TEST_F(ChestViewTest, AnUnwatchedVideoLeavesTheChestToTryAgain) {
    ChestView* chest = open();
    ASSERT_TRUE(tap("Button_accept"));
    answerVideo(false);
    EXPECT_TRUE(chest->isVisible());
    EXPECT_EQ(chestsOpened(), 0);
    EXPECT_TRUE(rewards.empty());

    ASSERT_TRUE(tap("Button_accept"));
    answerVideo(true);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(chestsOpened(), 1);
}

TEST_F(ChestViewTest, AVideoThatEndsAfterTheChestWasGivenUpOpensNothing) {
    open();
    ASSERT_TRUE(tap("Button_accept"));
    advance(3.0);
    ASSERT_TRUE(tap("Text_giveup"));
    chest_ = nullptr;  // the play screen keeps no hold on a chest that has left
    frames(2);
    answerVideo(true);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(chestsOpened(), 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(hostEvents(), (Lines{kShown, kAsked}));
}

}  // namespace
