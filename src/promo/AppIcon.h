// One promoted app in the more-games grid: its icon taking turns with its animated icon, under
// a frame; a tap opens the app's store page.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/resources/GifImage.h"
#include "engine/ui/Widget.h"
#include "promo/AppDetail.h"

namespace zen {
class Layout;
class Sprite;
}  // namespace zen
class InstantGifData;

class AppIcon : public zen::Node {
public:
    static constexpr float kSide = 200.0f;
    static constexpr const char* kFrameName = "appIconBg.png";
    static constexpr float kFirstTurnDelay = 2.0f;
    static constexpr float kCrossFadeTime = 1.0f;
    static constexpr float kTurnTime = 3.5f;
    static constexpr float kPressFadeTime = 0.05f;
    static constexpr uint8_t kPressedOpacity = 150;
    static constexpr float kReleaseFadeTime = 0.3f;
    static constexpr int kGifZOrder = 1;
    static constexpr int kIconZOrder = 2;
    static constexpr int kFrameZOrder = 3;
    static constexpr int kTurnActionTag = 0x9a01;

    static AppIcon* create(const AppDetail& app, bool animated);

    // Makes the pictures that exist on disk; the frame always.
    void creatIcon();
    // Adds the pictures that have arrived on disk since (the animated one once it is decoded),
    // leaving what is shown alone.
    void refreshPictures();
    // v = 1 brings the animated icon in, v = 0 the static one; the other comes next turn.
    void iconAction(int v);
    void showAppstore();
    zen::Size getIconSize() const;

    const AppDetail& getApp() const { return app_; }
    zen::Sprite* getStaticIcon() const { return icon_; }
    InstantGifData* getAnimatedIcon() const { return gif_; }
    zen::Sprite* getFrame() const { return frame_; }
    zen::Layout* getTouchArea() const { return touchArea_; }

    AppIcon(AppDetail app, bool animated) : app_(std::move(app)), animated_(animated) {}
    bool init() override;

private:
    void onTouch(zen::Widget::TouchEventType type);
    void addStaticIcon();
    void addPicture(zen::Sprite* picture, int z, uint8_t opacity);
    void requestAnimatedIcon();
    void addAnimatedIcon(const std::string& path, std::shared_ptr<const zen::GifImage> image);

    AppDetail app_;
    bool animated_ = false;
    zen::Layout* touchArea_ = nullptr;
    zen::Sprite* icon_ = nullptr;
    InstantGifData* gif_ = nullptr;
    zen::Sprite* frame_ = nullptr;
    bool gifRequested_ = false;
    // The first turn came before the animated icon did: it starts once the icon is there.
    bool turnMissed_ = false;
};
