// The colour wand's picker: the other colours of the game mode in a bubble pointing at the star.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/BaseView.h"

// A child of the play screen's layout root, made once and only shown and hidden; it does not
// fit itself to the screen, since it lives inside a layout that already has. Its layout has one
// colour button fewer than the game mode has colours (the star's own colour is never offered).
class Item1Pop : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 0;
    static constexpr int kMaxButtons = 4;
    // Half a cell: the bubble's bottom edge sits on the top edge of the star's cell.
    static constexpr float kAboveStar = 34.5f;

    static Item1Pop* create();

    std::string csbName() const override;
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;

    // Told the colour of the button the player tapped.
    void set(std::function<void(int)> onPick);
    // Offers every colour of the game mode but `colour`, and places the bubble over the point
    // (x, y) of its parent's space, kept inside the parent's width with its pointer under x.
    void setProperty(int colour, float x, float y);

    // The colours the buttons offer now, in button order.
    std::vector<int> offeredColours() const;

    std::array<zen::Button*, kMaxButtons> colourButtons{};
    zen::Sprite* pointer = nullptr;

private:
    Item1Pop();
    void onColourTapped(const zen::Button* button);

    std::function<void(int)> onPick_;
};
