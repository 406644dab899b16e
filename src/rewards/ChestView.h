// The random chest earned in play: a rewarded video opens it for PP, 60 gems or one booster;
// after a few seconds the player may also give it up.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

// Not pushed: the play screen adds it to the stack root above every view, so it brings its own
// shade and pop-in, and leaving only takes it off its parent.
//
// The reward itself is shown by a popup of its own (the reward popup for gems and PP, the item
// popup for a booster), pushed by showRewardPopup unless the caller hands in its own opener; that
// popup credits gems and PP, while the chest credits a booster itself.
class ChestView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 19;
    static constexpr int kZOrder = 9999999;
    static constexpr const char* kScene = "OnRandomBox";
    // The give-up text shows (and takes taps) only after this long, so that the player sees
    // the offer before being offered the way out.
    static constexpr float kGiveUpDelay = 3.0f;
    static constexpr float kTurnSeconds = 5.0f;
    static constexpr float kPopInSeconds = 0.3f;
    static constexpr float kPopInStartScale = 0.2f;
    static constexpr int kShadeOpacity = 200;
    // Five windows wide, so the shade still covers the screen at the pop-in's smallest scale.
    static constexpr float kShadeWindows = 5.0f;
    static constexpr int kGemReward = 60;
    static constexpr const char* kPPChestPicture = "resource/gift_1.png";
    static constexpr const char* kGemChestPicture = "resource/gift_5.png";

    enum class Outcome { PP = 1, Gems = 2, Wand = 3, Shuffle = 4, Hammer = 5 };
    struct WeightedOutcome {
        Outcome outcome;
        int weight;
    };
    // Used only while PP can be earned; otherwise the four others are equally likely.
    static constexpr std::array<WeightedOutcome, 5> kOutcomeWeights{{{Outcome::PP, 500},
                                                                     {Outcome::Gems, 500},
                                                                     {Outcome::Wand, 60},
                                                                     {Outcome::Shuffle, 60},
                                                                     {Outcome::Hammer, 60}}};

    // What the chest gave and how its popup shows it.
    struct Reward {
        Outcome outcome = Outcome::Gems;
        // PP in dollars, gems, or 1 booster.
        float amount = 0.0f;
        // Gems are shown in the reward popup's gift look.
        bool giftLook = false;
        // The booster's picture for the item popup; empty for gems and PP.
        std::string icon;
        bool isBooster() const { return !icon.empty(); }
    };
    // Shows the reward; calls `done` once its popup has been closed (and popped), which ends
    // the chest. `done` does nothing once the chest is gone.
    using RewardOpener = std::function<void(const Reward& reward, std::function<void()> done)>;

    static ChestView* create();

    std::string csbName() const override { return "ChestView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Run when the chest is done with or given up; may be left empty.
    void set(std::function<void()> onClose);
    // Replaces the usual popups (showRewardPopup), e.g. for a caller that shows rewards its own way.
    void setRewardOpener(RewardOpener opener);
    // The usual way: gems and PP through the reward popup, collected at once (it credits them),
    // a booster through the item popup; closing either pops it and calls `done`.
    static void showRewardPopup(const Reward& reward, std::function<void()> done);

    // The outcome of one opening from the shared generator: weighted when PP is possible,
    // otherwise uniform over gems and the three boosters.
    static Outcome drawOutcome(bool ppPossible);
    // Counts the opened chest, draws and hands out the reward, and hides the chest meanwhile.
    void getReward();
    // Runs the close callback when set, then takes the chest off its parent.
    void close();

    zen::Text* giveUpText = nullptr;
    zen::Button* closeButton = nullptr;
    zen::Button* acceptButton = nullptr;
    zen::Sprite* turningLight = nullptr;
    zen::Sprite* chestSprite = nullptr;

private:
    ChestView();
    void appear();
    void onAcceptTapped();
    void onVideoWatched();
    Reward makeReward(Outcome outcome) const;
    void grantBooster(Outcome outcome) const;

    std::function<void()> onClose_;
    RewardOpener opener_;
    bool appeared_ = false;
    bool rewarded_ = false;
    bool closed_ = false;
};
