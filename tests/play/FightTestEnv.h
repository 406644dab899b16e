// The play fixture with a view stack, the texts and seeded boards, for the play screen itself.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlayTestEnv.h"
#include "board/LevelData.h"
#include "board/StarData.h"
#include "data/LocalLanguage.h"
#include "data/SaveFile.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/NodeFinder.h"
#include "rewards/ChestView.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/MobClickCpp.h"
#include "platform/PlatformTestEnv.h"
#include "play/FightLayer.h"
#include "ui/DesignResolution.h"

class FightTest : public PlayTest {
protected:
    using Cells = std::array<int32_t, LevelData::kCellCount>;

    void SetUp() override {
        PlayTest::SetUp();
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setLocalLanguage(0);
        root_ = zen::Sprite::create();
        root_->setAnchorPoint(zen::Vec2::ZERO);
        scene_->addChild(root_.get());
        stack()->setPopRootNode(root_.get());
    }

    void TearDown() override {
        root_ = nullptr;
        LocalLanguage::getInstance()->unload();
        PlayTest::TearDown();
    }

    // A board without any group: neighbours across differ by 1 and along a row by 2 (mod 5).
    static Cells quietBoard() {
        Cells cells{};
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) cells[cell(row, col)] = (row + 2 * col) % 5;
        return cells;
    }
    static int cell(int row, int col) { return row * 10 + col; }

    // The run the next screen finds in the save file.
    static void saveRun(const Cells& cells, int level, int score) {
        LevelData data;
        data.level = level;
        data.score = score;
        data.cells = cells;
        ASSERT_TRUE(MYGAMESAPCE::writeSaveData(data));
    }

    // A play screen on the stack, entered, as the home screen's "Continue" opens it.
    FightLayer* openScreen() {
        FightLayer* view = FightLayer::create();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        stack()->pushClearView(view);
        advance(kFrame);
        return view;
    }

    // The saved run restored and its resume question answered "yes" (keep the board), so the
    // board takes taps.
    FightLayer* openResumed() {
        FightLayer* view = openScreen();
        if (!view) return nullptr;
        frames(kResumeQuestionFrames);
        EXPECT_TRUE(zen::testing::tapNode("Button_yes"));
        return view;
    }
    // The question pops in (0.3 s) before it can be answered.
    static constexpr int kResumeQuestionFrames = 20;

    // A finger going down and up at a world point.
    static void tapAt(const zen::Vec2& world) {
        director()->getEventDispatcher().dispatchTouchBegan(0, world);
        director()->getEventDispatcher().dispatchTouchEnded(0, world);
    }
    static zen::Vec2 worldOfCell(FightLayer* view, int row, int col) {
        return view->getRootNode()->convertToWorldSpace(view->getBoardOrigin() +
                                                        Star::cellPosition(row, col));
    }
    static void tapCell(FightLayer* view, int row, int col) { tapAt(worldOfCell(view, row, col)); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) advance(kFrame);
    }
    // Steps the clock until the board takes taps again (at most `seconds`).
    static bool settle(FightLayer* view, double seconds = 6.0) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (!view->isTouchLocked()) return true;
            advance(kFrame);
        }
        return !view->isTouchLocked();
    }

    static int starNodes(FightLayer* view) {
        int n = 0;
        for (const auto& child : view->blockNode->getChildren())
            if (child->getName() == FightLayer::kStarName) ++n;
        return n;
    }
    static std::vector<int> boardCells(FightLayer* view) {
        std::vector<int> cells(LevelData::kCellCount);
        view->getGameEngine().getSaveData(cells.data());
        return cells;
    }

    zen::RefPtr<zen::Sprite> root_;
};

// The play screen with a recording host: tests answer its videos and read what reached the host,
// the view stack and the analytics log.
class FightHostTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        host_ = std::make_shared<RecordingHost>();
        Orvane::HostBridge::install(host_);
    }

    void TearDown() override {
        Orvane::HostBridge::install(nullptr);
        zen::MainThreadQueue::shared().drain();  // no answer leaks into the next test
        FightTest::TearDown();
    }

    // The host answering the pending rewarded video, and the frames it takes to arrive.
    static void answerVideo(bool watched) {
        AndroidMoxuSDK::onShowVideoCall(1, watched ? 0 : 1);
        frames(3);
    }

    // Host calls that start with `prefix`, the prefix cut off ("eventLog ", "showAd ").
    std::vector<std::string> hostCalls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : host_->calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call.substr(prefix.size()));
        return out;
    }
    int hostCallCount(const std::string& call) const {
        int n = 0;
        for (const std::string& c : host_->calls) n += c == call;
        return n;
    }

    // The umeng lines written so far, as "call [args]".
    std::vector<std::string> umengLines() const {
        std::ifstream in(umeng::MobClickCpp::logPath(), std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            out.push_back(json["call"].get<std::string>() + " " + json["args"].dump());
        }
        return out;
    }

    // The view in the top wrapper of the stack, if it is a V.
    template <class V>
    V* topView() const {
        zen::Node* wrapper = root_->getChildByTag(stack()->getCurTag());
        if (!wrapper) return nullptr;
        return dynamic_cast<V*>(wrapper->getChildByTag(PopViewManage::kViewTag));
    }
    // The random chest, which sits on the stack root above every wrapper.
    ChestView* chestOnRoot() const {
        for (const auto& child : root_->getChildren())
            if (auto* chest = dynamic_cast<ChestView*>(child.get())) return chest;
        return nullptr;
    }

    // Steps the clock until `done` holds (at most `seconds`).
    static bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            advance(kFrame);
        }
        return done();
    }

    std::shared_ptr<RecordingHost> host_;
};
