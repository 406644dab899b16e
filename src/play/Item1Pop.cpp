// The colour wand's picker: filling its buttons, placing the bubble and reporting the choice.
#include "play/Item1Pop.h"

#include <algorithm>

#include "board/GameModeSource.h"
#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "engine/base/Log.h"
#include "ui/DesignResolution.h"

namespace {
// Fills a bubble of colour buttons, puts it over a star and passes the tapped colour to a
// callback. Each setProperty call rewrites the pictures, tags and visibility of the same buttons.
// The tag is the link between the two halves: setProperty stores a colour number in it, and both
// the tap handler and offeredColours read it back.
constexpr const char* kLogTag = "wand";
}

Item1Pop* Item1Pop::create() {
    auto* view = new Item1Pop();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

Item1Pop::Item1Pop() {
    for (int i = 0; i < kMaxButtons; ++i)
        registerCtrl("Button_" + std::to_string(i), &colourButtons[static_cast<size_t>(i)]);
    registerCtrl("Sprite", &pointer);
}

std::string Item1Pop::csbName() const {
    return GameModeSource::get() == GameModeSource::kEasy ? "Item12.csb" : "Item1.csb";
}

void Item1Pop::onUILoaded() {
    // The handler reads the tag at tap time, so setProperty can give a button a new colour without
    // wiring it again.
    for (zen::Button* button : colourButtons)
        if (button)
            button->addClickEventListener([this, button](zen::Widget*) { onColourTapped(button); });
}

void Item1Pop::set(std::function<void(int)> onPick) { onPick_ = std::move(onPick); }

// `i` walks the colours while `next` walks the buttons, so skipping one colour leaves no gap: with
// 5 colours and `colour` 2, buttons 0 to 3 get tags 0, 1, 3 and 4.
void Item1Pop::setProperty(int colour, float x, float y) {
    const int colours = GameModeSource::get();
    size_t next = 0;
    for (int i = 0; i < colours && next < colourButtons.size(); ++i) {
        if (i == colour) continue;
        zen::Button* button = colourButtons[next];
        if (!button) break;  // a layout with fewer buttons than the mode has colours
        const std::string picture = MYGAMESAPCE::getStarFrameName(i);
        button->loadTextures(picture, "", "", zen::TextureResType::Plist);
        button->setContentSize(button->getNormalTextureSize());
        button->setTag(i);
        button->setVisible(true);
        ++next;
    }
    for (size_t k = next; k < colourButtons.size(); ++k)
        if (colourButtons[k]) colourButtons[k]->setVisible(false);
    if (next + 1 < static_cast<size_t>(std::min(colours, kMaxButtons + 1)))
        zen::logWarn(kLogTag, "picker layout '" + csbName() + "' has too few colour buttons for " +
                                  std::to_string(colours) + " colours");

    const float w = rootNode->getContentSize().width;
    const float screenWidth = DesignResolution::kWidth;
    // Kept on screen at both edges; a bubble wider than the screen keeps its left edge.
    const float left = std::max(std::min(x - w / 2, screenWidth - w), 0.0f);
    setPosition(left, y + kAboveStar);
    // The pointer is placed from the bubble's left edge: with x 300 and `left` 220 it stands at
    // 80, still under x after clamping.
    if (pointer) pointer->setPositionX(x - left);
}

std::vector<int> Item1Pop::offeredColours() const {
    // Visibility decides, since a hidden button keeps the tag of an earlier call.
    std::vector<int> out;
    for (const zen::Button* button : colourButtons)
        if (button && button->isVisible()) out.push_back(button->getTag());
    return out;
}

void Item1Pop::onColourTapped(const zen::Button* button) {
    MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath("select.mp3"));
    if (onPick_) onPick_(button->getTag());
}
