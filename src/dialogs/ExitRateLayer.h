// The rate-the-game popup: five stars that light up in turn, rated by touching the star strip.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class ImageView;
}  // namespace zen

// Four or five stars go to the store's comment page; one to three open the feedback box. Shown
// once is enough: appearing marks the game as rated, so the level-end prompt stops asking.
class ExitRateLayer : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 10;
    static constexpr int kStarCount = 5;
    static constexpr const char* kEmptyStar = "res/exit_ui_xingxing1.png";
    static constexpr const char* kFullStar = "res/exit_ui_xingxing2.png";
    static constexpr const char* kRateFirstToast = "Please rate first!";
    // The greeting: star i lights at kLightDelay + i * kLightStagger and goes out again
    // kDarkDelay + (5 - i) * kDarkStagger later, so all are out about 1.5 s after appearing.
    static constexpr float kLightDelay = 0.5f;
    static constexpr float kLightStagger = 0.08f;
    static constexpr float kDarkDelay = 0.5f;
    static constexpr float kDarkStagger = 0.1f;
    // The lit star's bump: up to kBumpScale, a short hold, settling at kRestScale.
    static constexpr float kBumpScale = 1.2f;
    static constexpr float kBumpTime = 0.03f;
    static constexpr float kBumpHold = 0.1f;
    static constexpr float kRestScale = 1.14f;
    static constexpr float kBumpEaseRate = 1.1f;
    // Ratings from here up go to the store's comment page; below, to the feedback box.
    static constexpr int kStoreRating = 4;

    static ExitRateLayer* create() { return zen::createNode<ExitRateLayer>(); }
    ExitRateLayer();

    std::string csbName() const override { return "ExitLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    zen::Node* getTouchCloseNode() override { return getNodeByName("Sprite_2"); }
    void onUILoaded() override;
    void onEnter() override;

    // Rates from a touch's x (world space) against the stars' places on the strip.
    void setRateStars(const zen::Vec2& touch);
    int getRating() const { return rating_; }

private:
    void onStripTouched(zen::Widget* strip, zen::Widget::TouchEventType type);
    void onSubmitTapped();
    void startGreeting();
    void showRating();
    // The picture star i should show once the greeting has passed it.
    const char* restingPicture(int star) const;

    std::array<zen::ImageView*, kStarCount> stars_{};
    zen::Widget* rateStrip_ = nullptr;
    zen::Button* closeButton_ = nullptr;
    zen::Button* noButton_ = nullptr;
    zen::Button* yesButton_ = nullptr;
    int rating_ = 0;
};
