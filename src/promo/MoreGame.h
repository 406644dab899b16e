// The more-games panel: a scrolling grid of the publisher's other apps not installed here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "promo/AppDetail.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Label;
class ScrollView;
}  // namespace zen

class MoreGame : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 9;
    static constexpr int kColumns = 3;
    static constexpr float kRowHeight = 200.0f;
    static constexpr float kIconWidth = 116.0f;
    static constexpr float kIconDrop = 63.0f;
    static constexpr float kTitleDrop = 136.0f;
    static constexpr float kTitleFontSize = 27.0f;
    // Space kept between a title and its column's edges.
    static constexpr float kTitleMargin = 6.0f;
    // The line shown instead of an empty grid when no catalogue will come.
    static constexpr const char* kEmptyNoteKey = "MoreGame_empty";
    static constexpr const char* kEmptyNoteName = "Text_empty";
    static constexpr float kEmptyNoteFontSize = 34.0f;
    // With apps already on screen the catalogue is asked for a little later, after the pop-in.
    static constexpr float kDownloadDelayWithApps = 1.0f;

    static MoreGame* create() { return zen::createNode<MoreGame>(); }
    MoreGame();

    std::string csbName() const override { return "MoreGame.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    // Lays the grid out again from the apps held now.
    void showApps();
    const std::vector<AppDetail>& getApps() const { return apps_; }
    zen::ScrollView* getScrollView() const { return scrollView_; }

private:
    void onAppsChanged();
    void showEmptyNote();

    zen::Button* closeButton_ = nullptr;
    zen::ScrollView* scrollView_ = nullptr;
    std::vector<AppDetail> apps_;
    bool gridShown_ = false;
    zen::Label* emptyNote_ = nullptr;
};
