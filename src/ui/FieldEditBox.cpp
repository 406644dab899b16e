// Puts a live edit box where a layout's passive text field stands, in the game font.
#include "ui/FieldEditBox.h"

#include <string>

#include "data/ResourcePath.h"

// Hides a layout's field and puts an edit box of the same size in its place, parented to the
// layout root.
zen::EditBox* FieldEditBox::replace(zen::Node* root, zen::Node* field, const Style& style) {
    field->setVisible(false);
    zen::EditBox* box = zen::EditBox::create(field->getContentSize(), style.frame);
    box->setAnchorPoint(style.anchor);
    zen::Node* parent = field->getParent();
    // A field's position is in its parent's space. A direct child of the root can hand it over as
    // it is; a deeper one goes through world space.
    box->setPosition(parent == root ? field->getPosition()
                                    : root->convertToNodeSpace(
                                          parent->convertToWorldSpace(field->getPosition())));
    const std::string font = ResourcePath::makeFontPath(ResourcePath::kGameFont);
    box->setFont(font, style.fontSize);
    box->setPlaceholderFont(font, style.fontSize);
    box->setFontColor(style.textColour);
    box->setMaxLength(style.maxLength);
    root->addChild(box, field->getLocalZOrder());
    return box;
}
