// The generic question popup: a message with "Yes" and "No" (or one of them) and a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Text;
}  // namespace zen

// The popup never closes itself: the answer goes to the opener, whose callback closes it (for
// example by popping the top view).
class TipsView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 22;
    // With one button, the one shown grows this much wider.
    static constexpr float kSingleButtonWiden = 10.0f;

    static TipsView* create() { return zen::createNode<TipsView>(); }
    TipsView();

    std::string csbName() const override { return "TipsVeiw.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Called with true for "Yes" and for the close button, false for "No".
    void set(std::function<void(bool)> onAnswer) { onAnswer_ = std::move(onAnswer); }
    void setContent(const std::string& text);
    void setCloseBtnVB(bool visible);
    // One button: only "Yes" when yesOnly, else only "No", widened and centred across the window.
    // Any other count shows both.
    void setBtnNum(int count, bool yesOnly);

private:
    void answer(bool yes);

    zen::Text* tipText_ = nullptr;
    zen::Button* yesButton_ = nullptr;
    zen::Button* noButton_ = nullptr;
    zen::Button* closeButton_ = nullptr;
    std::function<void(bool)> onAnswer_;
};
