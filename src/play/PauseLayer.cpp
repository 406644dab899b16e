// The pause menu: its switch between the two tap modes and its way home.
#include "play/PauseLayer.h"

#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"

namespace {

constexpr const char* kTapSound = "select.mp3";
constexpr zen::Color4B kActiveOutline{164, 81, 35, 255};
constexpr zen::Color4B kInactiveOutline{137, 32, 88, 255};
constexpr int kOptionOutlineWidth = 3;
constexpr zen::Color4B kLeaveTitleOutline{137, 32, 88, 255};
constexpr int kLeaveTitleOutlineWidth = 4;

void playTapSound() { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kTapSound)); }

}  // namespace

PauseLayer* PauseLayer::create() {
    auto* view = new PauseLayer();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

PauseLayer::PauseLayer() {
    registerCtrl("Text_3", &tipText);
    registerCtrl("switch_1", &oneTapLabel);
    registerCtrl("switch_2", &twoTapLabel);
    registerCtrl("Button_1", &leaveButton);
    registerCtrl("Button_2", &continueButton);
    registerCtrl("Button_3", &switchButton);
    registerCtrl("switch_left", &oneTapKnob);
    registerCtrl("switch_right", &twoTapKnob);
}

void PauseLayer::onUILoaded() {
    if (oneTapLabel) oneTapLabel->setString(LocalLanguage::get("pause_one"));
    if (twoTapLabel) twoTapLabel->setString(LocalLanguage::get("pause_twice"));
    if (continueButton)
        continueButton->addClickEventListener([this](zen::Widget*) { onContinueTapped(); });
    if (switchButton)
        switchButton->addClickEventListener([this](zen::Widget*) { onSwitchTapped(); });
    if (leaveButton) {
        leaveButton->enableTitleOutline(kLeaveTitleOutline, kLeaveTitleOutlineWidth);
        leaveButton->addClickEventListener([this](zen::Widget*) { onLeaveTapped(); });
    }
    // Until the play screen says otherwise, the stored mode is the one in force.
    setSwitch(MYGAMESAPCE::getSettingOptionBool(SettingOption::isTouchCheck));
}

void PauseLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void PauseLayer::set(bool twoTap, std::function<void(bool)> onSwitch,
                     std::function<void()> onLeave) {
    onSwitch_ = std::move(onSwitch);
    onLeave_ = std::move(onLeave);
    setSwitch(twoTap);
}

void PauseLayer::setSwitch(bool twoTap) {
    twoTap_ = twoTap;
    if (tipText)
        tipText->setString(LocalLanguage::get(twoTap ? "pasue_twice_tip" : "pause_one_tip"));
    if (oneTapLabel)
        oneTapLabel->enableOutline(twoTap ? kInactiveOutline : kActiveOutline, kOptionOutlineWidth);
    if (twoTapLabel)
        twoTapLabel->enableOutline(twoTap ? kActiveOutline : kInactiveOutline, kOptionOutlineWidth);
    if (oneTapKnob) oneTapKnob->setVisible(!twoTap);
    if (twoTapKnob) twoTapKnob->setVisible(twoTap);
}

void PauseLayer::onContinueTapped() { closeView(continueButton); }

void PauseLayer::onSwitchTapped() {
    playTapSound();
    setSwitch(!twoTap_);
    // A copy: the callback may close the popup, and the popup's own copy with it.
    if (auto onSwitch = onSwitch_) onSwitch(twoTap_);
}

void PauseLayer::onLeaveTapped() {
    playTapSound();
    // Opened on its own there is no play screen to save and leave: the button just closes.
    // Leaving clears the whole stack, this popup and its callbacks included: call a copy.
    if (auto onLeave = onLeave_)
        onLeave();
    else
        closeView(leaveButton);
}
