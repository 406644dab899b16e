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

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-ui-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        zen::FileUtils* files = zen::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({ZINTRA_TEST_DATA_DIR "/ui", ZINTRA_ASSET_DIR});
        files->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        MYGAMESAPCE::THEME_UNLOCK.clear();
        MYGAMESAPCE::SOUNDENABLE = true;
        auto backend = std::make_unique<zen::SilentAudioBackend>();
        audio_ = backend.get();
        zen::AudioEngine::getInstance()->setBackend(std::move(backend));
        previousSink_ = zen::setLogSink(
            [this](zen::LogLevel level, std::string_view tag, std::string_view message) {
                if (level >= zen::LogLevel::Warn)
                    logLines_.push_back(std::string(tag) + ": " + std::string(message));
            });

        director()->reset();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_.get());
        root_ = zen::Sprite::create();
        root_->setAnchorPoint(zen::Vec2::ZERO);
        scene_->addChild(root_.get());
        stack()->setPopRootNode(root_.get());
    }

    void TearDown() override {
        root_ = nullptr;
        scene_ = nullptr;
        director()->reset();
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        zen::setLogSink(previousSink_);
        zen::UserDefault::destroyInstance();
        zen::FileUtils* files = zen::FileUtils::getInstance();
        files->setWritablePath("");
        files->setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    static PopViewManage* stack() { return PopViewManage::getInstance(); }
    static zen::EventDispatcher& events() { return director()->getEventDispatcher(); }
    static void advance(double seconds) { director()->advance(seconds); }
    static void tapAt(const zen::Vec2& p) {
        events().dispatchTouchBegan(0, p);
        events().dispatchTouchEnded(0, p);
    }
    // The view inside the top wrapper.
    zen::Node* topView() const {
        zen::Node* wrapper = root_->getChildByTag(stack()->getCurTag());
        return wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio_->effectHistory()) out.push_back(e.path);
        return out;
    }

    std::filesystem::path dir_;
    zen::RefPtr<zen::Scene> scene_;
    zen::RefPtr<zen::Sprite> root_;
    zen::SilentAudioBackend* audio_ = nullptr;
    std::vector<std::string> logLines_;

private:
    std::vector<std::string> savedPaths_;
    zen::LogSink previousSink_;
};
