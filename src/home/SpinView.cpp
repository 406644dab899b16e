// The lucky spin: the day's spin count, the prize draw, the wheel's motion and the reward popup.
#include "home/SpinView.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "board/RandomSources.h"
#include "board/RandomTools.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/base/ResetHooks.h"
#include "engine/base/Clock.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/services/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/OpenRewardView.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventTable.h"

namespace {

constexpr const char* kLogTag = "spin";
constexpr const char* kTurnSchedule = "spinRotatingUpdate";
constexpr const char* kLightsJson = "animation/spin.json";
constexpr const char* kLightsAtlas = "animation/spin.atlas";
constexpr const char* kLightsAnimation = "default";
constexpr float kLightsSkeletonScale = 1.0f;
// Segment labels the wheel may carry, "amount_1" to "amount_8".
constexpr const char* kAmountLabelPrefix = "amount_";
// The gems the reward popup would have reported when it cannot be shown.
constexpr int kFallbackGemsSource = 3;
const zen::Color3B kGrey(120, 120, 120);

// Set by onExit and read by onBackTapped, so the first spin view of a run closes without asking
// for an interstitial. The reset hook is registered once, on the first call.
bool& closedThisRun() {
    static bool closed = false;
    static const bool hooked = [] {
        zen::ResetHooks::add("SpinView", [] { closed = false; });
        return true;
    }();
    (void)hooked;
    return closed;
}

std::string spinsLeftLabel(int used) {
    // The first number is what is left, not what is used: with a limit of 5 and 2 spins used, {p1}
    // becomes 3 and {p2} becomes 5.
    return LocalLanguage::get("Spin({p1}/{p2})",
                              {{"{p1}", std::to_string(SpinView::kSpinsPerDay - used)},
                               {"{p2}", std::to_string(SpinView::kSpinsPerDay)}});
}

}  // namespace

SpinView::SpinView() {
    registerCtrl("GemNums", &gemsText);
    registerCtrl("spinText", &spinText);
    registerCtrl("spinButton", &spinButton);
    registerCtrl("backButton", &backButton);
    registerCtrl("pointer", &pointer);
    registerCtrl("dial", &dial);
    registerCtrl("light", &light);
    registerCtrl("bg2", &lightsHolder);
}

bool SpinView::anyClosedThisRun() { return closedThisRun(); }

void SpinView::onUILoaded() {
    // The light marks a win. It stays hidden until spinRotateEnd shows it, and closing the reward
    // popup hides it again.
    light->setVisible(false);
    spinButton->addClickEventListener([this](zen::Widget*) { onSpinTapped(); });
    backButton->addClickEventListener([this](zen::Widget*) { onBackTapped(); });

    lights_ =
        zen::SkeletonNode::createWithJsonFile(kLightsJson, kLightsAtlas, kLightsSkeletonScale);
    lights_->setAnimation(0, kLightsAnimation, true);
    const zen::Size holder = lightsHolder->getContentSize();
    // The position is in the holder's own space, so half its size centres the lights.
    lights_->setPosition(holder.width * 0.5f, holder.height * 0.5f);
    lights_->setScale(1.0f);
    lightsHolder->addChild(lights_);

    // These labels are optional: one that is absent or not a Text leaves a null slot, which
    // buildSegments skips.
    for (int id = 1; id <= kSegments; ++id)
        amountLabels_[id - 1] =
            dynamic_cast<zen::Text*>(getNodeByName(kAmountLabelPrefix + std::to_string(id)));
}

void SpinView::onEnter() {
    BaseView::onEnter();
    adaptive();
    // Must come before the count is read below, or the first visit of a new day would start with
    // yesterday's spins.
    rollOverDailyCount();
    showGems();
    result_ = 0;
    currentAngle_ = 0.0f;
    dial->setRotation(currentAngle_);
    used_ = MYGAMESAPCE::getSettingOptionInt(SettingOption::spinCount, 0);
    // Ready is set even when the day's spins are gone, so a tap still reaches spinStart, which
    // answers with the used-up tip.
    status_ = Status::Ready;
    showSpinsLeft();
    // The pool is filled from segments_, so the segments have to be built first.
    buildSegments();
    buildPrizePool();
}

void SpinView::onExit() {
    closedThisRun() = true;
    BaseView::onExit();
}

void SpinView::rollOverDailyCount() {
    // The stored time tells which day the count belongs to, not when the last spin was. It is
    // renewed together with the zeroed count, so later visits on the same day return here and keep
    // the count.
    if (!MYGAMESAPCE::isBeforeToday(
            MYGAMESAPCE::getSettingOptionString(SettingOption::spinCurTime)))
        return;
    MYGAMESAPCE::setSettingOptionString(SettingOption::spinCurTime,
                                        MYGAMESAPCE::timeText(MYGAMESAPCE::getCurrentLocalTime()));
    MYGAMESAPCE::setSettingOptionInt(SettingOption::spinCount, 0);
}

void SpinView::buildSegments() {
    segments_.clear();
    for (int id = 1; id <= kSegments; ++id) {
        // Amounts are drawn anew on each entry. The same value goes to the segment and its label,
        // so the wheel shows what getReward will pay.
        const int amount =
            RandomSources::uniformInt(RandomSources::shared(), kMinAmount, kMaxAmount);
        segments_.push_back({id, 1, amount, kSegmentWeight});
        if (zen::Text* label = amountLabels_[id - 1]) label->setString(std::to_string(amount));
    }
}

void SpinView::buildPrizePool() {
    prizePool_.clear();
    // The pool holds segment ids, not amounts. Each segment carries the same weight, so a large
    // amount is no rarer than a small one.
    for (const SpinInfo& segment : segments_)
        MYGAMESAPCE::addWeightVt(prizePool_, segment.id, segment.weight);
    std::mt19937 local = RandomSources::freshTwister();
    MYGAMESAPCE::shuffleInPlace(prizePool_, local);
}

void SpinView::showSpinsLeft() { spinText->setString(spinsLeftLabel(used_)); }

void SpinView::showGems() { gemsText->setString(std::to_string(MYGAMESAPCE::getGems())); }

void SpinView::setSpinButtonUsable(bool usable) {
    spinButton->setTouchEnabled(usable);
    spinButton->setColor(usable ? zen::Color3B::WHITE : kGrey);
}

void SpinView::onSpinTapped() {
    // Turning and UsedUp ignore the tap, in addition to the button's touch being switched off in
    // those states.
    if (status_ == Status::Ready || status_ == Status::ReadyAgain) spinStart();
}

float SpinView::targetAngleFor(int result) {
    // Two dial steps make one segment, and the offset is subtracted from the full run of
    // kStopTurns: result 3 stops 6 steps short of it, result 4 stops 8 steps short.
    const int dialPosition = 2 * result;
    return kStopTurns - kDialStep * static_cast<float>(dialPosition);
}

void SpinView::spinStart() {
    // Both refusals come before used_ is raised, so a refused tap costs no spin and leaves the
    // state alone.
    if (used_ >= kSpinsPerDay) {
        PopViewManage::getInstance()->pushTip(LocalLanguage::get(kUsedUpTip));
        return;
    }
    if (prizePool_.empty()) {
        zen::logError(kLogTag, "the prize pool is empty; the wheel stays");
        return;
    }
    light->setVisible(false);
    // Ends the endless pulse left from the previous win; without this each spin would add another
    // one.
    light->stopAllActions();
    ++used_;
    showSpinsLeft();
    status_ = Status::Turning;
    // Blocks the back button. It is cleared in getReward, not when the wheel stops, because the
    // prize is still to be paid then.
    spinInProgress_ = true;
    setSpinButtonUsable(false);

    const int last = static_cast<int>(prizePool_.size()) - 1;
    // The prize is settled here, before the wheel moves. The motion only has to end at the angle
    // that belongs to it.
    result_ = prizePool_[RandomSources::uniformInt(RandomSources::shared(), 0, last)];
    targetAngle_ = targetAngleFor(result_);
    // Drops the full turns of the last spin, and the fraction of a degree: 1234.5 becomes 1234,
    // then 154. Without it the wheel could start beyond its new target and stop on the first
    // frame.
    currentAngle_ = static_cast<float>(static_cast<int>(currentAngle_) % 360);
    speed_ = 0.0f;
    // The key is what spinRotatingUpdate uses to remove this schedule once the wheel has arrived.
    schedule([this](float dt) { spinRotatingUpdate(dt); }, 0.0f, kTurnSchedule);

    char line[96];
    std::snprintf(line, sizeof line, "抽到的道具:%d ,角度%f", result_,
                  static_cast<double>(targetAngle_));
    zen::logDebug(kLogTag, line);
}

void SpinView::spinRotatingUpdate(float dt) {
    // A frame without time (the first after coming back from the background) moves nothing; at
    // rest it would otherwise read as a stopped wheel and jump straight to the prize.
    if (!(dt > 0.0f)) return;
    const float target = targetAngle_;
    const float before = currentAngle_;
    float speed = speed_;
    // Up to this angle the wheel speeds up to kCruiseSpeed and holds it; from here to the target
    // it only slows down.
    const float brakeFrom = static_cast<float>(static_cast<double>(target) - kBrakeDistance);
    if (before < brakeFrom) {
        if (speed < kCruiseSpeed) {
            speed += kAcceleration * dt;
            if (speed > kCruiseSpeed) speed = kCruiseSpeed;
        }
    } else {
        // Clamped at zero so that a long frame cannot turn the wheel backwards.
        speed = std::max(0.0f, speed - kBraking * dt);
    }
    speed_ = speed;
    currentAngle_ = before + speed * dt;

    // Braking seldom ends exactly on the target, so passing it or becoming too slow both finish
    // the spin. Setting the angle to the target makes the dial show the drawn prize, whatever the
    // frame times were.
    if (currentAngle_ >= target || speed <= kStoppedSpeed) {
        currentAngle_ = target;
        unschedule(kTurnSchedule);
        spinRotateEnd();
    }

    // The pins sit halfway between the click points, so a click is a crossing of one of them.
    const auto pin = [](float angle) {
        // Adding half a spacing moves the change of number to the midpoints. If kClickEvery were
        // 40, angles 20 to 59 would give 1 and 61 would give 2, so a frame going from 59 to 61
        // clicks.
        return static_cast<int>((angle + kClickEvery * 0.5f) / kClickEvery);
    };
    // Compares the pins before and after the frame, so a frame that passes several of them still
    // gives one click.
    if (pin(before) != pin(currentAngle_)) clickPointer(speed);
    dial->setRotation(currentAngle_);
}

float SpinView::pointerClickSeconds(float speed) {
    // A wheel at rest takes forever to reach the next pin, which counts as slow.
    float pinSeconds = speed > 0.0f ? kClickEvery / speed : std::numeric_limits<float>::infinity();
    if (pinSeconds < kShortestClick) pinSeconds = kShortestClick;
    // A click is a swing out and a swing back, so each gets half the time between pins: at 0.5
    // seconds per pin that is 0.25 each, if the limits allow it. The cap keeps a slow wheel's
    // pointer from drifting.
    return pinSeconds > 2.0f * kSlowClick ? kSlowClick : pinSeconds * 0.5f;
}

void SpinView::clickPointer(float speed) {
    // Drops a swing still under way, so that quick clicks do not pull the pointer two ways at
    // once.
    pointer->stopAllActions();
    const float half = pointerClickSeconds(speed);
    pointer->runAction(zen::seq(zen::rotateTo(half, kClickAngle), zen::rotateTo(half, 0.0f)));
}

void SpinView::spinRotateEnd() {
    status_ = Status::ReadyAgain;
    setSpinButtonUsable(true);
    // Stored before the reward delay starts, so the spin is on record by the time its gems are
    // paid.
    MYGAMESAPCE::setSettingOptionInt(SettingOption::spinCount, used_);
    if (used_ >= kSpinsPerDay) {
        // Replaces the ReadyAgain set above after the day's last spin, so further taps do nothing
        // during this visit.
        status_ = Status::UsedUp;
        setSpinButtonUsable(false);
    }
    runAction(zen::seq(zen::delay(kRewardDelay), zen::call([this] { getReward(); })));
    light->setVisible(true);
    light->setOpacity(kLightDim);
    light->runAction(
        zen::forever(zen::seq(zen::fadeIn(kLightPulse), zen::fadeTo(kLightPulse, kLightDim))));
}

int SpinView::amountOf(int id) const {
    for (const SpinInfo& segment : segments_)
        if (segment.id == id) return segment.amount;
    // An id without a segment pays nothing. The pool is built from segments_, so a drawn result
    // always finds its segment.
    return 0;
}

void SpinView::getReward() {
    const int amount = amountOf(result_);
    OpenRewardView* popup = OpenRewardView::create();
    if (!popup) {
        // The reward popup is what credits the win; without it the gems go straight to the
        // balance rather than being lost with a spin already counted.
        zen::logError(kLogTag, "the reward popup cannot load; " + std::to_string(amount) +
                                   " gems credited without it");
        MYGAMESAPCE::gemsAdd(amount, kFallbackGemsSource);
        showGems();
        spinInProgress_ = false;
        return;
    }
    popup->setEventSceneName(kRewardScene);
    popup->setSDKEventLogData(SceneEventTable::events(kRewardEvents));
    popup->setIsOpen(false);
    // The popup is fully set up before pushView shows it, and the amount is looked up from the
    // segment, matching the label on the wheel.
    popup->setRewardMode(RewardMode::Gems, static_cast<float>(amount), false);
    popup->setShowCloseBtn(0);
    popup->setIsDoubleVideo(true);
    auto self = weakSelf<SpinView>();
    // The callback holds the view weakly and looks it up twice, because popView runs in between
    // and the view may be gone afterwards. The gems are shown last, to include what the popup
    // credited.
    popup->closeCallback = [self](bool) {
        if (SpinView* view = self.get()) view->light->setVisible(false);
        PopViewManage::getInstance()->popView();
        if (SpinView* view = self.get()) view->showGems();
    };
    PopViewManage::getInstance()->pushView(popup);
    spinInProgress_ = false;
}

void SpinView::onBackTapped() {
    // Leaving during a spin would take the view away with its pending reward, and closed_ keeps a
    // second tap from closing twice.
    if (spinInProgress_ || closed_) return;
    if (!closeCallback) {
        // Without an opener's callback the view closes itself and asks for no interstitial. The
        // flag is set first so that a repeated tap finds it.
        closed_ = true;
        closeView(backButton);
        return;
    }
    if (closedThisRun())
        MoxuManager::showAd(MoxuManager::Interstitial, kInterstitialPlacement, nullptr);
    closed_ = true;
    // A copy: the opener usually closes this popup, which may release the callback with it.
    if (auto done = closeCallback) done();
}
