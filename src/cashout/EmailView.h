// The e-mail address a gift card is sent to: a box for it, the send button and a spinner while
// the exchange service answers.
#pragma once

#include <functional>
#include <string>

#include "data/ShopConfig.h"
#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class EditBox;
class Sprite;
class TextFieldPlaceholder;
}  // namespace zen

// The address is personal: it goes to the exchange service and nowhere else (no log line, no
// setting). The gems are taken and the card's record set by the facade when the service has
// accepted, whether or not this popup is still open; the popup only shows the outcome, and an
// answer after it closed does not reach it.
class EmailView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 24;
    static constexpr int kMaxLength = 30;
    static constexpr float kFontSize = 32.0f;
    static constexpr const char* kBoxFrame = "res/1.png";
    static constexpr const char* kPlaceholder = "Enter email";
    // An address of the usual form: a local part of letters, digits and "_%+-" whose dots each
    // stand between two of them; a domain of labels (letters, digits, inner hyphens) joined by
    // single dots, ending in a top-level label of two or more letters.
    static constexpr const char* kAddressPattern =
        "^[A-Za-z0-9_%+-]+(\\.[A-Za-z0-9_%+-]+)*"
        "@([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z]{2,}$";
    // The field's name goes in place of {p1}.
    static constexpr const char* kFormatIncorrect = "{p1} format is incorrect.";
    static constexpr const char* kFieldName = "Email";
    static constexpr const char* kFailToast = "Exchange fail !";
    static constexpr const char* kSuccessToast = "Exchange success !";
    static constexpr const char* kSpinnerFrame = "resource/home_loading_ui_start_ring.png";
    static constexpr int kSpinnerZOrder = 9999;
    static constexpr float kSpinnerTurnSeconds = 5.0f;

    static EmailView* create();

    std::string csbName() const override { return "EmailView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // The card asked for; kept as a copy.
    void setShopConfig(const ShopConfig& option) { option_ = option; }
    // Told true once the service has accepted the request, just before the popup closes.
    void set(std::function<void(bool)> callback) { callback_ = std::move(callback); }
    // The send button: checks the address and asks the service, once at a time.
    void c_yes();
    // True when the whole text matches the ECMAScript pattern; a bad pattern matches nothing.
    static bool STLCheck(const std::string& pattern, const std::string& text);

    zen::EditBox* getEditBox() const { return editBox_; }
    zen::Sprite* getSpinner() const { return spinner_; }
    bool isBusy() const { return busy_; }

private:
    EmailView();
    void placeEditBox();
    void placeSpinner();
    void onAnswer(bool paid);

    zen::Button* closeButton_ = nullptr;
    zen::Button* acceptButton_ = nullptr;
    zen::TextFieldPlaceholder* textField_ = nullptr;
    zen::EditBox* editBox_ = nullptr;
    zen::Sprite* spinner_ = nullptr;
    bool busy_ = false;
    ShopConfig option_;
    std::function<void(bool)> callback_;
};
