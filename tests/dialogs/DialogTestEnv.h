// The view-stack test bench plus English texts, a host that records its calls, and readers for
// the on-scene toasts and the top view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/LocalLanguage.h"
#include "engine/nodes/Label.h"
#include "engine/testing/NodeFinder.h"
#include "platform/HostBridge.h"
#include "ui/UiTestSupport.h"

class RecordingHost : public Orvane::HostBridge {
public:
    void moxuInit() override { calls.push_back("moxuInit"); }
    void showBanner() override { calls.push_back("showBanner"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void showAd(int, const std::string&) override { calls.push_back("showAd"); }
    void exchangePP(const std::string&, const std::string&) override {
        calls.push_back("exchangePP");
    }
    void exchangeListAll() override { calls.push_back("exchangeListAll"); }
    void eventLog(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) override {
        calls.push_back("eventLog");
    }
    void showComment() override { calls.push_back("showComment"); }
    void openApp(const std::string&) override { calls.push_back("openApp"); }
    bool isExistApp(const std::string&) override { return false; }

    std::vector<std::string> calls;
};

class DialogTest : public UiTest {
protected:
    // Long enough for the pop-in (0.3 s) to end, so controls sit where the player sees them.
    static constexpr double kSettle = 0.35;

    void SetUp() override {
        UiTest::SetUp();
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setCsvName("globalString-table.csv");
        LocalLanguage::getInstance()->setLocalLanguage(0);
        host_ = std::make_shared<RecordingHost>();
        Orvane::HostBridge::install(host_);
    }
    void TearDown() override {
        Orvane::HostBridge::install(nullptr);
        LocalLanguage::getInstance()->unload();
        UiTest::TearDown();
    }

    // Pushes the view as its openers do and lets it finish popping in.
    template <class V>
    V* open(V* view) {
        EXPECT_NE(view, nullptr);
        stack()->pushView(view);
        advance(kSettle);
        return view;
    }
    static bool tap(const std::string& name) { return zen::testing::tapNode(name); }

    // Texts of the toasts on the running scene now.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& child : scene_->getChildren()) {
            if (child->getLocalZOrder() != PopViewManage::kOnSceneToastZOrder) continue;
            for (const auto& inner : child->getChildren())
                if (auto* label = dynamic_cast<zen::Label*>(inner.get()))
                    out.push_back(label->getString());
        }
        return out;
    }
    int calls(const std::string& method) const {
        int n = 0;
        for (const std::string& c : host_->calls) n += c == method;
        return n;
    }

    std::shared_ptr<RecordingHost> host_;
};
