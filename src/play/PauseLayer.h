// The pause menu: continue, leave for home, and the one-tap / two-tap switch.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class PauseLayer : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 4;

    static PauseLayer* create();

    std::string csbName() const override { return "PauseLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    // The back key continues play, as "Button_2" does.
    zen::Widget* getBackKeyButton() override { return continueButton; }

    // The mode to show, what to call when the player switches it (with the new mode), and
    // what to call when the player leaves for home.
    void set(bool twoTap, std::function<void(bool)> onSwitch, std::function<void()> onLeave);
    // Shows one mode as chosen: its tip, its outlined label and its half of the switch.
    void setSwitch(bool twoTap);
    bool isTwoTap() const { return twoTap_; }

    zen::Text* tipText = nullptr;
    zen::Text* oneTapLabel = nullptr;
    zen::Text* twoTapLabel = nullptr;
    zen::Button* leaveButton = nullptr;
    zen::Button* continueButton = nullptr;
    zen::Button* switchButton = nullptr;
    zen::Node* oneTapKnob = nullptr;
    zen::Node* twoTapKnob = nullptr;

private:
    PauseLayer();
    void onContinueTapped();
    void onSwitchTapped();
    void onLeaveTapped();

    bool twoTap_ = false;
    std::function<void(bool)> onSwitch_;
    std::function<void()> onLeave_;
};
