// The play popups on a stepped Director: the shipped layouts and texts, a stack root, a private
// settings store, silent sound and a recording host, so tests read labels, settings, the sounds
// played, what reached the host and the analytics log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LocalLanguage.h"
#include "data/Sound.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/PlatformTestEnv.h"
#include "ui/PopViewManage.h"

class PopupTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        zen::FileUtils* files = zen::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({ZINTRA_ASSET_DIR});
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        MYGAMESAPCE::SOUNDENABLE = true;
        auto backend = std::make_unique<zen::SilentAudioBackend>();
        audio_ = backend.get();
        zen::AudioEngine::getInstance()->setBackend(std::move(backend));
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setLocalLanguage(0);

        root_ = zen::Sprite::create();
        root_->setAnchorPoint(zen::Vec2::ZERO);
        scene_->addChild(root_.get());
        PopViewManage::getInstance()->setPopRootNode(root_.get());
    }

    void TearDown() override {
        root_ = nullptr;
        PlatformTest::TearDown();
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        LocalLanguage::getInstance()->unload();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    static void advance(double seconds) { director()->advance(seconds); }
    static bool tap(const std::string& name) { return zen::testing::tapNode(name); }
    // A tap where the node is, whether or not it is shown.
    static void tapWhere(const zen::Node* node) {
        const zen::Vec2 p = zen::testing::worldCentre(node);
        director()->getEventDispatcher().dispatchTouchBegan(0, p);
        director()->getEventDispatcher().dispatchTouchEnded(0, p);
    }
    // The host answering the pending rewarded video, and the frames it takes to arrive.
    static void answerVideo(bool watched) {
        AndroidMoxuSDK::onShowVideoCall(1, watched ? 0 : 1);
        frames(3);
    }

    std::vector<std::string> hostEvents() const {
        std::vector<std::string> out;
        for (const std::string& call : host_->calls)
            if (call.rfind("eventLog ", 0) == 0) out.push_back(call.substr(9));
        return out;
    }
    std::vector<std::string> adsShown() const {
        std::vector<std::string> out;
        for (const std::string& call : host_->calls)
            if (call.rfind("showAd ", 0) == 0) out.push_back(call.substr(7));
        return out;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        // Played paths are resolved in the asset folder; keep them as the game names them.
        for (const auto& e : audio_->effectHistory()) {
            const size_t at = e.path.rfind("Audio/");
            out.push_back(at == std::string::npos ? e.path : e.path.substr(at));
        }
        return out;
    }
    int stackDepth() const {
        return static_cast<int>(PopViewManage::getInstance()->getTagStack().size());
    }

    zen::RefPtr<zen::Sprite> root_;
    zen::SilentAudioBackend* audio_ = nullptr;

private:
    std::vector<std::string> savedPaths_;
};
