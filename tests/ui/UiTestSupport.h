// A stepped Director with a stack root, a private settings store and silent sound, and the small
// views the view-base and view-stack tests open.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "ui/BaseView.h"
#include "ui/PopViewManage.h"
#include "support/GameTest.h"

// A full-screen layout as a popup of any type; it adapts when it enters, as views do.
class FitView : public BaseView<zen::Node> {
public:
    static FitView* create(int type = 4, std::string layout = "FitView.csb") {
        auto* view = new FitView(type, std::move(layout));
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }

    std::string csbName() const override { return layout_; }
    void setViewTypeID() override { assignViewTypeID(type_); }
    void onEnter() override {
        BaseView::onEnter();
        adaptive();
    }
    void onUILoaded() override {
        okButton->addClickEventListener([this](zen::Widget*) { ++okTaps; });
    }

    zen::Button* twinButton = nullptr;
    zen::Button* okButton = nullptr;
    zen::LoadingBar* bar = nullptr;
    zen::Node* missing = nullptr;
    zen::Button* wrongKind = nullptr;
    int okTaps = 0;

private:
    FitView(int type, std::string layout) : type_(type), layout_(std::move(layout)) {
        registerCtrl("Button_1", &twinButton);
        registerCtrl("Button_ok", &okButton);
        registerCtrl("Bar", &bar);
        registerCtrl("Missing", &missing);
        registerCtrl("Top", &wrongKind);  // a plain node, not a button
    }
    int type_;
    std::string layout_;
};

// The same layout on a layer, as the home and play screens are.
class ScreenView : public BaseView<zen::Layer> {
public:
    static ScreenView* create(int type = PopViewManage::kHomeScreenTypeId) {
        auto* view = new ScreenView(type);
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }
    std::string csbName() const override { return "FitView.csb"; }
    void setViewTypeID() override { assignViewTypeID(type_); }

private:
    explicit ScreenView(int type) : type_(type) {}
    int type_;
};

// A popup with a card that may close it on a tap outside, a close button and a button that
// closes it and opens another popup from inside its own handler.
class CardPopup : public BaseView<zen::Node> {
public:
    static CardPopup* create(int type, bool closesOnOutsideTap = true) {
        auto* view = new CardPopup(type, closesOnOutsideTap);
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }

    std::string csbName() const override { return "PopupView.csb"; }
    void setViewTypeID() override { assignViewTypeID(type_); }
    zen::Node* getTouchCloseNode() override {
        ++closeNodeAsked;
        return closesOnOutsideTap_ ? getNodeByName("Image_1") : nullptr;
    }
    void onUILoaded() override {
        closeButton->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
        nextButton->addClickEventListener([this](zen::Widget*) { onNextTapped(); });
    }

    // Set by a next tap to the type of the popup it opens.
    int nextType = 0;
    int closeNodeAsked = 0;
    // Written after this view has left the stack, from its own handler.
    bool finishedHandler = false;
    zen::Button* closeButton = nullptr;
    zen::Button* nextButton = nullptr;

private:
    CardPopup(int type, bool closesOnOutsideTap)
        : type_(type), closesOnOutsideTap_(closesOnOutsideTap) {
        registerCtrl("Button_close", &closeButton);
        registerCtrl("Button_next", &nextButton);
    }
    void onNextTapped() {
        closeView(nextButton);
        PopViewManage::getInstance()->pushView(CardPopup::create(nextType));
        finishedHandler = true;
    }
    int type_;
    bool closesOnOutsideTap_;
};

class UiTest : public GameTest {
protected:
    void SetUp() override {
        startSandbox("ui", {ZINTRA_TEST_DATA_DIR "/ui", ZINTRA_ASSET_DIR});
        root_ = zen::Sprite::create();
        root_->setAnchorPoint(zen::Vec2::ZERO);
        scene_->addChild(root_.get());
        stack()->setPopRootNode(root_.get());
    }

    void TearDown() override {
        root_ = nullptr;
        endSandbox();
    }

    static zen::EventDispatcher& events() { return director()->getEventDispatcher(); }
    static void tapAt(const zen::Vec2& p) {
        events().dispatchTouchBegan(0, p);
        events().dispatchTouchEnded(0, p);
    }
    // The view inside the top wrapper.
    zen::Node* topView() const {
        zen::Node* wrapper = root_->getChildByTag(stack()->getCurTag());
        return wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio_->effectHistory()) out.push_back(e.path);
        return out;
    }

    zen::RefPtr<zen::Sprite> root_;
};
