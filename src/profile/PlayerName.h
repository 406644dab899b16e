// The player-name editor: a ten-character box holding the name, a random name, and confirm.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/EditBoxDelegate.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class EditBox;
class TextFieldPlaceholder;
}  // namespace zen

// The layout's text field only marks the place: the view puts its own entry box there. The name
// lives in the settings store only; confirming announces it so the home screen shows it.
class PlayerName : public BaseView<zen::Node>, public zen::EditBoxDelegate {
public:
    static constexpr int kViewTypeId = 13;
    static constexpr const char* kBoxFrame = "res/1.png";
    static constexpr const char* kPlaceholderKey = "playernametitle";
    // In characters, not bytes, so a name in any script gets the same room.
    static constexpr int kMaxLength = 10;
    static constexpr float kFontSize = 32.0f;
    // Dark ink: the box's frame is white.
    static constexpr zen::Color3B kTextColour{72, 30, 96};

    static PlayerName* create() { return zen::createNode<PlayerName>(); }
    PlayerName();
    ~PlayerName() override;

    std::string csbName() const override { return "PlayerName.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    // A tap outside the dialog's panel closes it.
    zen::Node* getTouchCloseNode() override { return getNodeByName("Image_1"); }
    void onUILoaded() override;
    void onEnter() override;

    // Puts a fresh random name into the box.
    void reFlush();
    // Stores the box's name, announces it and closes; an empty (or all-blank) box does nothing.
    void c_yes();
    // Return in the box needs nothing beyond what editing already did.
    void editBoxReturn(zen::EditBox* box) override;

    zen::EditBox* getEditBox() const { return editBox_; }

private:
    void placeEditBox();

    zen::Button* randomButton_ = nullptr;
    zen::Button* confirmButton_ = nullptr;
    zen::TextFieldPlaceholder* textField_ = nullptr;
    zen::EditBox* editBox_ = nullptr;
};
