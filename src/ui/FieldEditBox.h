// Puts a live edit box where a layout's passive text field stands, in the game font.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/EditBox.h"

// Layouts only mark where text is typed; each typing popup swaps the mark for a real box the
// same way, so the box lands on the mark whatever node the layout nests it under.
class FieldEditBox {
public:
    struct Style {
        const char* frame;  // nine-slice picture behind the text
        float fontSize;
        zen::Color3B textColour;
        int maxLength;
        zen::Vec2 anchor;  // the box's point that goes where the field's own anchor point is
    };

    // Hides `field`, adds the box to `root` at the field's z-order and returns it (owned by root).
    static zen::EditBox* replace(zen::Node* root, zen::Node* field, const Style& style);
};
