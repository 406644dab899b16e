// The level banner: "Level N" and the target score sweep across the board before each level.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

// The play screen adds the banner as its own child; when the banner's animation ends the banner
// removes itself and hands over to whatever comes next (the stars dropping in).
class LevelLayer : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 6;
    static constexpr const char* kBannerAnimation = "ani0";

    static LevelLayer* create();

    std::string csbName() const override { return "LevelLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    void set(const std::string& level, const std::string& target);
    // Plays the banner once; at its end the banner leaves its parent, then `then` runs (once).
    void show(std::function<void()> then);

    zen::Text* titleText = nullptr;
    zen::Text* levelText = nullptr;
    zen::Text* targetText = nullptr;

private:
    LevelLayer();
    bool shown_ = false;
};
