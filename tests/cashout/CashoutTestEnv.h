// The cash-out popups on the home popups' fixture: setting the player's standing, reading the
// on-scene toasts, the exchange requests that reached the host, and the view on top.
#pragma once

#include <string>
#include <vector>

#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/nodes/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/HomeTestEnv.h"
#include "platform/AndroidMoxuSDK.h"
#include "ui/BaseView.h"

class CashoutTest : public HomePopupTest {
protected:
    static void setStanding(int gems, int chests, int loginDays) {
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, gems);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::gameChestNum, chests);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::loginDay, loginDays);
    }
    // Pushes a view as its opener does and lets it finish popping in.
    template <class V>
    V* push(V* view) {
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        PopViewManage::getInstance()->pushView(view);
        advance(0.5);
        return view;
    }
    template <class V = zen::Node>
    static V* topView() {
        PopViewManage* stack = PopViewManage::getInstance();
        zen::Node* wrapper = stack->getPopRootNode()->getChildByTag(stack->getCurTag());
        return wrapper ? dynamic_cast<V*>(wrapper->getChildByTag(PopViewManage::kViewTag))
                       : nullptr;
    }
    static std::string textOf(const zen::Node* parent, const std::string& name) {
        auto* text =
            parent ? dynamic_cast<zen::Text*>(parent->findDescendantByName(name)) : nullptr;
        return text ? text->getString() : "<no " + name + ">";
    }
    static void tapIn(const zen::Node* parent, const std::string& name) {
        const zen::Node* node = parent ? parent->findDescendantByName(name) : nullptr;
        ASSERT_NE(node, nullptr) << name;
        tapWhere(node);
        frames(1);
    }
    // Texts of the toasts lying on the running scene, outside the stack.
    std::vector<std::string> sceneToasts() const {
        std::vector<std::string> out;
        for (const auto& child : scene_->getChildren()) {
            auto* toast = dynamic_cast<zen::ImageView*>(child.get());
            if (!toast) continue;
            for (const auto& inner : toast->getChildren())
                if (auto* label = dynamic_cast<zen::Label*>(inner.get()))
                    out.push_back(label->getString());
        }
        return out;
    }
    std::vector<std::string> exchangeRequests() const {
        std::vector<std::string> out;
        for (const std::string& call : host_->calls)
            if (call.rfind("exchangePP ", 0) == 0) out.push_back(call.substr(11));
        return out;
    }
    int hostCallsOf(const std::string& method) const {
        int n = 0;
        for (const std::string& call : host_->calls) n += call == method;
        return n;
    }
    // The service answering the pending request, and the frame it takes to arrive.
    static void answerExchange(bool accepted) {
        AndroidMoxuSDK::onExchangePPCall(accepted);
        frames(1);
    }
    static void answerHistory(const std::string& json) {
        AndroidMoxuSDK::onExchangeListAllCall(json);
        frames(1);
    }
};
