// Why an exchange failed: the explanation its layout holds, and a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
}

class FailView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 28;

    static FailView* create();

    std::string csbName() const override { return "FailView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Told true when the player closes it.
    void set(std::function<void(bool)> callback) { callback_ = std::move(callback); }

private:
    FailView();
    void onCloseTapped();

    zen::Button* closeButton_ = nullptr;
    std::function<void(bool)> callback_;
};
