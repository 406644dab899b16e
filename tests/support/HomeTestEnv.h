// The home popups on the play popups' stepped fixture, plus the toasts on the view stack and
// counts of the engine-wide balance and booster notifications.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/ui/ImageView.h"
#include "support/PopupTestEnv.h"

class HomePopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        zen::EventDispatcher& events = director()->getEventDispatcher();
        events.addCustomEventListener(
            PopViewManage::kEventUpdateGems, [this](zen::EventCustom*) { ++gemsEvents; },
            root_.get());
        events.addCustomEventListener(
            PopViewManage::kEventUpdateProps, [this](zen::EventCustom*) { ++propsEvents; },
            root_.get());
    }

    // Texts of the toasts on the view stack now.
    std::vector<std::string> stackToasts() const {
        std::vector<std::string> out;
        for (const auto& wrapper : root_->getChildren()) {
            auto* toast =
                dynamic_cast<zen::ImageView*>(wrapper->getChildByTag(PopViewManage::kViewTag));
            if (!toast) continue;
            for (const auto& inner : toast->getChildren())
                if (auto* label = dynamic_cast<zen::Label*>(inner.get()))
                    out.push_back(label->getString());
        }
        return out;
    }
    // The type of the view on top of the stack (0 for none or a toast).
    static int topViewType() { return PopViewManage::getInstance()->getCurViewTypeID(); }

    int gemsEvents = 0;
    int propsEvents = 0;
};
