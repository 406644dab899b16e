// The help page: how to play, and three ways to earn gems, each with the gem picture and amount.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Text;
}  // namespace zen

class HelpView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 3;
    static constexpr int kItemCount = 3;
    static constexpr float kRuleWidth = 480.0f;
    static constexpr float kRuleLineHeight = 36.0f;
    static constexpr float kItemWidth = 395.0f;
    static constexpr float kItemFontSize = 26.0f;
    static constexpr const char* kCoinPicture = "resource/mian_ui_icon_conis.png";
    static constexpr float kCoinSize = 40.0f;
    static constexpr const char* kAmountText = "X200";

    static HelpView* create() { return zen::createNode<HelpView>(); }
    HelpView();

    std::string csbName() const override { return "HelpLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Fills each item's node with its text, the placeholders drawn as the gem and the amount.
    void setRichNode();

private:
    zen::Button* closeButton_ = nullptr;
    zen::Text* helpText_ = nullptr;
    std::array<zen::Node*, kItemCount> itemNodes_{};
};
