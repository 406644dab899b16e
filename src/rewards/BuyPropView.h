// The booster purchase popup: a booster out of stock, had for one video or for 200 gems.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

// It only answers whether the booster was obtained (after taking the gems when paid); granting
// or using the booster is the opener's business, so the count is never raised twice.
class BuyPropView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 22;
    static constexpr int kGemPrice = 200;
    static constexpr const char* kScene = "OnScenseTool";
    static constexpr const char* kNotEnoughGemsToast = "No enough coins!";

    static BuyPropView* create();

    std::string csbName() const override { return "BuyPropLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // In the order openers call them, before pushing.
    void setContent(const std::string& text);
    // The booster's analytics value, e.g. "magicTool".
    void setRewardName(const std::string& name);
    void setIcon(const std::string& iconFrame);
    // Told once whether the booster was obtained.
    void set(std::function<void(bool)> result);

    const std::string& getRewardName() const { return rewardName_; }

    zen::Text* tipText = nullptr;
    zen::Button* videoButton = nullptr;
    zen::Button* payButton = nullptr;
    zen::Button* closeButton = nullptr;
    zen::Sprite* itemSprite = nullptr;

private:
    BuyPropView();
    void onCloseTapped();
    void onVideoTapped();
    void onVideoWatched();
    void onPayTapped();
    // Reports the outcome and closes; the popup may be gone once the result has run.
    void finish(bool obtained);

    std::function<void(bool)> result_;
    std::string rewardName_;
};
