// The help page.
#include "dialogs/HelpView.h"

#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {
// Fills the help page from localised text: one rule paragraph, and three items assembled from
// pieces of plain text, a picture and a highlighted amount. Everything is filled once the layout's
// nodes are bound, and entering the view only adapts it. The two markers below must match the
// pieces in the language data exactly, since any other piece is shown as ordinary white text.
const zen::Color3B kAmountColour(255, 243, 6);
const zen::Color4B kShadowColour(0, 0, 0, 255);
const zen::Size kShadowOffset(0, -2);
constexpr int kShadowBlur = 2;
constexpr const char* kCoinPiece = "{p1}";
constexpr const char* kAmountPiece = "{p2}";
}  // namespace

HelpView::HelpView() {
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("Text_Help", &helpText_);
    // The node names count from 0, whereas the language keys used in setRichNode count from 1, so
    // RichNode_0 shows help_item_1.
    for (int i = 0; i < kItemCount; ++i)
        registerCtrl("RichNode_" + std::to_string(i), &itemNodes_[i]);
}

void HelpView::onUILoaded() {
    closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    helpText_->setTextAreaSize(zen::Size(kRuleWidth, 0));
    helpText_->setLineHeight(kRuleLineHeight);
    helpText_->setString(LocalLanguage::get("ruletxt"));
    setRichNode();
}

void HelpView::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void HelpView::setRichNode() {
    const std::string font = ResourcePath::makeFontPath(ResourcePath::kGameFont);
    // Holds the look shared by the normal text and the amount, so the two differ only in colour.
    // It captures the font by reference, which is fine because it is used only inside this method.
    auto textPiece = [&font](int tag, const zen::Color3B& colour, const std::string& text) {
        zen::RichElement* piece =
            zen::RichElement::createText(tag, colour, 255, text, font, kItemFontSize);
        piece->enableShadow(kShadowColour, kShadowOffset, kShadowBlur);
        return piece;
    };
    for (int i = 0; i < kItemCount; ++i) {
        zen::Node* holder = itemNodes_[i];
        // Clears what an earlier call added, so filling the items again replaces the text instead
        // of laying a second copy over it.
        holder->removeAllChildren();
        zen::RichText* rich = zen::RichText::create();
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize(zen::Size(kItemWidth, 0));
        rich->setAnchorPoint(zen::Vec2::ANCHOR_TOP_LEFT);
        holder->addChild(rich);

        // Tags restart for each item and are raised before use, so they begin at 1. For example,
        // the pieces "Watch ", "{p1}" and "{p2}" become white text with tag 1, the 40 by 40
        // picture with tag 2 and the coloured "X200" with tag 3. An item without pieces keeps an
        // empty rich text.
        int tag = 0;
        for (const std::string& piece :
             LocalLanguage::getSplitArray("help_item_" + std::to_string(i + 1))) {
            if (piece == kCoinPiece)
                rich->pushBackElement(zen::RichElement::createImage(
                    ++tag, zen::Color3B::WHITE, 255, kCoinPicture, kCoinSize, kCoinSize));
            else if (piece == kAmountPiece)
                rich->pushBackElement(textPiece(++tag, kAmountColour, kAmountText));
            else
                rich->pushBackElement(textPiece(++tag, zen::Color3B::WHITE, piece));
        }
    }
}
