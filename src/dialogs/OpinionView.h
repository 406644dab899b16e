// The feedback box: the player writes what could be better and sends it with "Submit".
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class EditBox;
class TextFieldPlaceholder;
}  // namespace zen

// The layout's text field only marks the place: the view puts its own entry box there. The text
// is thanked for and kept nowhere.
class OpinionView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 29;
    static constexpr const char* kBoxFrame = "res/1.png";
    static constexpr const char* kStartText = "Enter...";
    // A space, so an emptied box shows nothing rather than a hint.
    static constexpr const char* kPlaceholder = " ";
    static constexpr int kMaxLength = 100;
    static constexpr float kFontSize = 35.0f;
    static constexpr const char* kThanksToast = "Thank you!";

    static OpinionView* create() { return zen::createNode<OpinionView>(); }
    OpinionView();

    std::string csbName() const override { return "OpinionLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    zen::EditBox* getEditBox() const { return editBox_; }

private:
    void onConfirmTapped();
    void placeEditBox();

    zen::Button* closeButton_ = nullptr;
    zen::Button* yesButton_ = nullptr;
    zen::Button* noButton_ = nullptr;
    zen::TextFieldPlaceholder* textField_ = nullptr;
    zen::EditBox* editBox_ = nullptr;
};
