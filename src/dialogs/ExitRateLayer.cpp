// The rate-the-game popup.
#include "dialogs/ExitRateLayer.h"

#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "dialogs/OpinionView.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "platform/HostBridge.h"
#include "ui/PopViewManage.h"

// Plays a short star greeting, turns touches on the strip into a rating from 1 to 5 and sends the
// player on according to it. The constructor ties layout names to the pointers, which must be
// filled before onUILoaded attaches the listeners. Everything drawn after the greeting depends on
// rating_: touches change it, restingPicture reads it and the submit button branches on it, with 0
// meaning not rated yet.
ExitRateLayer::ExitRateLayer() {
    for (int i = 0; i < kStarCount; ++i) registerCtrl("star_" + std::to_string(i), &stars_[i]);
    registerCtrl("Rate_bg", &rateStrip_);
    registerCtrl("Button_1", &closeButton_);
    registerCtrl("Button_no", &noButton_);
    registerCtrl("Button_yes", &yesButton_);
}

void ExitRateLayer::onUILoaded() {
    rateStrip_->setTouchEnabled(true);
    rateStrip_->addTouchEventListener([this](zen::Widget* strip, zen::Widget::TouchEventType type) {
        onStripTouched(strip, type);
    });
    yesButton_->addClickEventListener([this](zen::Widget*) { onSubmitTapped(); });
    noButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
}

void ExitRateLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    // Reset before the greeting starts, because its last step asks restingPicture what to show and
    // would otherwise bring back an earlier rating.
    rating_ = 0;
    startGreeting();
}

void ExitRateLayer::startGreeting() {
    for (int i = 0; i < kStarCount; ++i) {
        zen::ImageView* star = stars_[i];
        star->loadTexture(kEmptyStar);
        const float lightAfter = kLightDelay + kLightStagger * static_cast<float>(i);
        // The dark delay counts from the moment the star lights, not from the start. Star 0 lights
        // at 0.5 s and goes out 1.0 s later, at 1.5 s; star 4 lights at 0.82 s and goes out 0.6 s
        // later, at 1.42 s.
        const float darkAfter = kDarkDelay + kDarkStagger * static_cast<float>(kStarCount - i);
        // Run on the dialog, so the greeting ends with it; the stars are its own children.
        runAction(zen::seq(
            zen::delay(lightAfter), zen::call([star] {
                // Lights the star whatever rating_ is, so a rating of 1 given early can be
                // overdrawn for a moment until the closing step of the sequence restores it.
                star->loadTexture(kFullStar);
                star->runAction(zen::easeOut(
                    zen::seq(zen::scaleTo(kBumpTime, kBumpScale), zen::delay(kBumpHold),
                             zen::scaleTo(kBumpTime, kRestScale)),
                    kBumpEaseRate));
            }),
            zen::delay(darkAfter),
            // A rating given meanwhile stays on show rather than being blanked by the greeting.
            zen::call([this, i] { stars_[i]->loadTexture(restingPicture(i)); })));
    }
}

const char* ExitRateLayer::restingPicture(int star) const {
    return star < rating_ ? kFullStar : kEmptyStar;
}

// Only the start and the movement of a touch set the rating; lifting the finger leaves the last
// one in place.
void ExitRateLayer::onStripTouched(zen::Widget* strip, zen::Widget::TouchEventType type) {
    if (type == zen::Widget::TouchEventType::Began)
        setRateStars(strip->getTouchBeganPosition());
    else if (type == zen::Widget::TouchEventType::Moved)
        setRateStars(strip->getTouchMovePosition());
}

void ExitRateLayer::setRateStars(const zen::Vec2& touch) {
    // The touch is brought into the strip's space so that it can be compared with the star
    // positions, which must be in that space too. The gap between stars 1 and 2 stands for every
    // gap, so the stars have to be evenly spaced. With the centre at 200 and a spacing of 50 the
    // limits are 125, 175, 225 and 275: x = 180 rates 3 and x = 230 rates 4. A touch beyond either
    // end still gives 1 or 5.
    const float x = rateStrip_->convertToNodeSpace(touch).x;
    const float centre = stars_[2]->getPositionX();
    const float spacing = centre - stars_[1]->getPositionX();
    int rating = 3;
    if (x < centre - 1.5f * spacing)
        rating = 1;
    else if (x < centre - 0.5f * spacing)
        rating = 2;
    else if (x > centre + 1.5f * spacing)
        rating = 5;
    else if (x > centre + 0.5f * spacing)
        rating = 4;
    // A drag reports many positions over the same star, and this avoids loading all five textures
    // again for each of them.
    if (rating == rating_) return;
    rating_ = rating;
    showRating();
}

void ExitRateLayer::showRating() {
    for (int i = 0; i < kStarCount; ++i) stars_[i]->loadTexture(restingPicture(i));
}

void ExitRateLayer::onSubmitTapped() {
    if (rating_ == 0) {
        PopViewManage::getInstance()->pushTipOnscene(LocalLanguage::get(kRateFirstToast));
        return;
    }
    if (rating_ >= kStoreRating) {
        Orvane::HostBridge::current()->showComment();
        closeView(yesButton_);
        return;
    }
    closeView(yesButton_);
    PopViewManage::getInstance()->pushView(OpinionView::create());
}
