// The reward popups on the popup bench, opened the way their callers set them up.
#pragma once

#include <string>
#include <vector>

#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/testing/NodeFinder.h"
#include "rewards/OpenRewardView.h"
#include "platform/SceneEventTable.h"
#include "support/PopupTestEnv.h"

// Gives the reward tests one call that builds the popup from a Setup, attaches a callback and
// pushes it on the view stack. The callback does an opener's part: it stores the result, then pops
// the view, so results and the stack show together how the popup ended.
class RewardTest : public PopupTest {
protected:
    using Lines = std::vector<std::string>;

    struct Setup {
        RewardMode mode = RewardMode::Gems;
        float amount = 30.0f;
        bool isGift = false;
        int showClose = 0;
        bool isDouble = true;
        std::string scene = "";  // empty: the popup keeps its default events
        bool openAtOnce = false;
        bool withCallback = true;
    };

    // For opening at once, setIsOpen(true) comes last before the push, when the reward and the
    // callback are in place; showClose and isDouble are ignored in that case.
    OpenRewardView* open(const Setup& s) {
        OpenRewardView* view = OpenRewardView::create();
        EXPECT_NE(view, nullptr);
        if (!s.openAtOnce) view->setIsOpen(false);
        if (!s.scene.empty()) {
            view->setEventSceneName(s.scene);
            view->setSDKEventLogData(SceneEventTable::events(s.scene));
        }
        view->setRewardMode(s.mode, s.amount, s.isGift);
        if (!s.openAtOnce) {
            view->setShowCloseBtn(s.showClose);
            view->setIsDoubleVideo(s.isDouble);
        }
        if (s.withCallback) {
            view->closeCallback = [this](bool result) {
                results.push_back(result);
                PopViewManage::getInstance()->popView();
            };
        }
        if (s.openAtOnce) view->setIsOpen(true);
        PopViewManage::getInstance()->pushView(view);
        return view;
    }

    // The top view on the stack (the one just pushed over the reward popup).
    zen::Node* topView() const {
        // Views sit inside a wrapper that carries the stack's current tag, so the view is the
        // wrapper's child with a nonzero type; null means that one of the two was not found.
        PopViewManage* stack = PopViewManage::getInstance();
        zen::Node* wrapper = root_->getChildByTag(stack->getCurTag());
        if (!wrapper) return nullptr;
        for (const auto& child : wrapper->getChildren())
            if (PopViewManage::viewTypeOf(child.get()) != 0) return child.get();
        return nullptr;
    }

    static float dayPP() { return MYGAMESAPCE::getSettingOptionFloat(SettingOption::numDayPP); }

    std::vector<bool> results;
};
