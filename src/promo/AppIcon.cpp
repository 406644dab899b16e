// One promoted app in the more-games grid: its icon taking turns with its animated icon, under
// a frame; a tap opens the app's store page.
#include "promo/AppIcon.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/core/WeakPtr.h"
#include "engine/ui/Layout.h"
#include "platform/HostBridge.h"
#include "promo/GifLoader.h"
#include "promo/InstantGifData.h"
#include "promo/PromoPicture.h"

// Shows a promoted app as a square tile whose still and animated pictures cross-fade in turns.
// init() builds the touch layer, creatIcon() hangs the pictures on it, and a delayed call starts
// iconAction(), which then reschedules itself. Two opacities work side by side: the turns fade the
// pictures themselves, while a press fades the layer above them. A finished tap hands the package
// name to the host.
AppIcon* AppIcon::create(const AppDetail& app, bool animated) {
    return zen::createNode<AppIcon>(app, animated);
}

bool AppIcon::init() {
    if (!Node::init()) return false;
    setContentSize({kSide, kSide});
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);

    touchArea_ = zen::Layout::create();
    touchArea_->setContentSize({kSide, kSide});
    touchArea_->setAnchorPoint({0.5f, 0.5f});
    touchArea_->setPosition({kSide / 2, kSide / 2});
    touchArea_->setClippingEnabled(false);
    // onTouch() fades this layer alone, and cascading carries that fade to the pictures and the
    // frame without disturbing their own opacities.
    touchArea_->setCascadeOpacityEnabled(true);
    touchArea_->setTouchEnabled(true);
    // The grid scrolls under the finger, so a press on an icon must reach the scroll view too.
    touchArea_->setSwallowTouches(false);
    touchArea_->addTouchEventListener([this](zen::Widget*, zen::Widget::TouchEventType type) {
        onTouch(type);
    });
    addChild(touchArea_);

    // Needs touchArea_, which becomes the parent of the pictures.
    creatIcon();
    runAction(zen::seq(zen::delay(kFirstTurnDelay), zen::call([this] { iconAction(1); })));
    return true;
}

void AppIcon::creatIcon() {
    // Pictures not downloaded yet are left out; refreshPictures adds them when they arrive.
    requestAnimatedIcon();
    addStaticIcon();
    frame_ = zen::Sprite::createWithSpriteFrameName(kFrameName);
    if (frame_) {
        frame_->setAnchorPoint({0.5f, 0.5f});
        frame_->setPosition({kSide / 2, kSide / 2});
        touchArea_->addChild(frame_, kFrameZOrder);
    }
}

void AppIcon::refreshPictures() {
    requestAnimatedIcon();
    addStaticIcon();
}

void AppIcon::addStaticIcon() {
    if (icon_) return;
    const std::string iconPath = PromoPicture::fullPath(PromoPicture::Kind::Icon, app_.title);
    if (iconPath.empty() || !zen::FileUtils::getInstance()->isFileExist(iconPath)) return;
    icon_ = zen::Sprite::create(iconPath);
    if (!icon_) return;
    // Arriving while the animated icon has its turn, it waits hidden for its own.
    addPicture(icon_, kIconZOrder, gif_ && gif_->getOpacity() == 255 ? 0 : 255);
}

void AppIcon::addPicture(zen::Sprite* picture, int z, uint8_t opacity) {
    // Both pictures fill the frame, so the two cross-fade in one place.
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition({kSide / 2, kSide / 2});
    picture->setOpacity(opacity);
    const float width = picture->getContentSize().width;
    if (width > 0) picture->setScale(kSide / width);
    touchArea_->addChild(picture, z);
    // The first turn came before both pictures were there: it is taken now.
    if (turnMissed_ && icon_ && gif_) {
        turnMissed_ = false;
        iconAction(1);
    }
}

void AppIcon::requestAnimatedIcon() {
    if (!animated_ || gif_ || gifRequested_) return;
    const std::string path = PromoPicture::fullPath(PromoPicture::Kind::Gif, app_.title);
    if (path.empty() || !zen::FileUtils::getInstance()->isFileExist(path)) return;
    gifRequested_ = true;
    // Decoded off the main thread; the icon may be gone by the time the frames are.
    GifLoader::shared().request(path, [self = zen::WeakPtr<AppIcon>(this), path](GifLoader::Image image) {
        if (AppIcon* icon = self.get()) icon->addAnimatedIcon(path, std::move(image));
    });
}

void AppIcon::addAnimatedIcon(const std::string& path, std::shared_ptr<const zen::GifImage> image) {
    if (gif_) return;
    gif_ = InstantGifData::createWithImage(path, std::move(image));
    if (gif_) addPicture(gif_, kGifZOrder, 0);
}

void AppIcon::iconAction(int v) {
    if (!icon_ || !gif_) {
        turnMissed_ = true;
        return;
    }
    const uint8_t iconStart = v == 1 ? 255 : 0;
    const uint8_t gifStart = 255 - iconStart;
    icon_->stopAllActions();
    gif_->stopAllActions();
    icon_->setOpacity(iconStart);
    gif_->setOpacity(gifStart);
    icon_->runAction(zen::fadeTo(kCrossFadeTime, gifStart));
    gif_->runAction(zen::fadeTo(kCrossFadeTime, iconStart));
    stopActionByTag(kTurnActionTag);
    auto next = zen::seq(zen::delay(kTurnTime), zen::call([this, v] { iconAction(1 - v); }));
    next->setTag(kTurnActionTag);
    runAction(next);
}

void AppIcon::showAppstore() { Orvane::HostBridge::current()->openApp(app_.packagename); }

zen::Size AppIcon::getIconSize() const { return touchArea_->getContentSize(); }

void AppIcon::onTouch(zen::Widget::TouchEventType type) {
    switch (type) {
        case zen::Widget::TouchEventType::Began:
            // A quick tap can end while the press fade is still running; stopping it first keeps
            // two fades from driving the same opacity.
            touchArea_->stopAllActions();
            touchArea_->runAction(zen::fadeTo(kPressFadeTime, kPressedOpacity));
            break;
        case zen::Widget::TouchEventType::Ended:
            showAppstore();
            touchArea_->stopAllActions();
            touchArea_->runAction(zen::fadeIn(kReleaseFadeTime));
            break;
        case zen::Widget::TouchEventType::Cancelled:
            touchArea_->stopAllActions();
            touchArea_->runAction(zen::fadeIn(kReleaseFadeTime));
            break;
        case zen::Widget::TouchEventType::Moved:
            break;
    }
}
