// The play screen's cash-task button.
#include "play/TaskButton.h"

#include <array>
#include <cstdio>
#include <string>

#include "board/GameLogic.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/TaskView.h"
#include "ui/PopViewManage.h"

namespace {

constexpr const char* kFinger = "resource/main_atn_hand_1.png";
constexpr const char* kFingerFrames = "resource/main_atn_hand_";
constexpr int kFingerFrameCount = 7;
constexpr float kFingerFrameTime = 0.1f;
constexpr float kFingerScale = 0.5f;
const zen::Vec2 kFingerPosition{70, 15};
// Seconds for one full turn, since build pairs it with 360 degrees: 72 degrees a second.
constexpr float kLightTurn = 5.0f;

// The ladder: reward in dollars and the level that unlocks it.
constexpr std::array<float, TaskButton::kRungs> kReward = {2, 3, 4, 5, 6, 7, 8, 9, 10};
// Entry i belongs to the same entry of kReward: index 3 pays 5 dollars from level 15 on. Too few
// values would compile and leave zeros at the end, so both lists must keep kRungs entries.
constexpr std::array<int, TaskButton::kRungs> kLevel = {3, 6, 10, 15, 20, 30, 50, 70, 100};

std::string dollars(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

TaskButton::TaskButton(zen::Button* button, zen::Sprite* red, zen::Sprite* light, zen::Text* reward,
                       const GameLogic& logic, zen::Node& owner)
    : button_(button), red_(red), light_(light), reward_(reward), logic_(logic), owner_(&owner) {}

// Call once, before the first refresh: each call adds another hand and another endless turn of the
// light.
void TaskButton::build(bool cashOn) {
    if (!cashOn) {
        if (button_) button_->setVisible(false);
        if (light_) light_->setVisible(false);
    }
    if (button_) {
        finger_ = zen::Sprite::create(kFinger);
        if (finger_) {
            finger_->setName("finger");
            finger_->setScale(kFingerScale);
            finger_->setPosition(kFingerPosition);
            button_->addChild(finger_);
        }
    }
    if (light_) light_->runAction(zen::forever(zen::rotateBy(kLightTurn, 360)));
}

void TaskButton::refresh() {
    if (!button_) return;
    const int t = MYGAMESAPCE::getSettingOptionInt(SettingOption::taskProgressIndex);
    // Progress 0 to 8 names a rung; 9 is past the last one, so the button goes.
    if (t < 0 || t >= kRungs) {
        button_->setVisible(false);
        if (light_) light_->setVisible(false);
        return;
    }
    if (reward_) reward_->setString(dollars(kReward[static_cast<size_t>(t)]));
    // Visibility doubles as the cash switch: a button hidden by build is not shown again here, and
    // needs no hand or red mark.
    if (!button_->isVisible()) return;
    const bool reached = logic_.level() >= kLevel[static_cast<size_t>(t)];
    if (red_) red_->setVisible(reached);
    if (!finger_) return;
    // Without this stop, each refresh would stack one more endless animation on the hand.
    finger_->stopAllActions();
    finger_->setVisible(reached);
    if (!reached) return;
    finger_->runAction(zen::forever(zen::easeSineOut(zen::animate(
        ResourcePath::makeFramePaths(kFingerFrames, kFingerFrameCount), kFingerFrameTime))));
}

void TaskButton::open() {
    TaskView* task = TaskView::create();
    if (!task) return;
    task->setCurLv(logic_.level());
    // A claim may have moved the ladder on.
    task->set([owner = owner_, this](bool) {
        // The lambda holds this as a raw pointer, so the button object must live as long as the
        // screen tested here.
        if (owner.get()) refresh();
    });
    PopViewManage::getInstance()->pushView(task);
}
