// The play screen's cash-task button: the reward of the ladder's next rung, its light, and the
// hand that points at it once the level has reached that rung; a tap opens the task popup.
#pragma once

#include "engine/core/WeakPtr.h"

class GameLogic;
namespace zen {
class Button;
class Node;
class Sprite;
class Text;
}  // namespace zen

// Shown only with the cash features on, and hidden for good once the ladder is climbed. Main
// thread only.
class TaskButton {
public:
    static constexpr int kRungs = 9;

    // Any control may be missing. The rungs are read against `logic`'s level. `owner` is the
    // screen: a claim reported after it has gone changes nothing.
    TaskButton(zen::Button* button, zen::Sprite* red, zen::Sprite* light, zen::Text* reward,
               const GameLogic& logic, zen::Node& owner);

    // The button and its light hidden when the cash features are off; the hand added, the light
    // turning.
    void build(bool cashOn);
    // The rung the player stands on, against the level reached.
    void refresh();
    // The task popup for the level reached; a claim there may move the ladder on.
    void open();

private:
    zen::Button* button_;
    zen::Sprite* red_;
    zen::Sprite* light_;
    zen::Text* reward_;
    const GameLogic& logic_;
    zen::WeakPtr<zen::Node> owner_;
    zen::Sprite* finger_ = nullptr;  // owned by the button
};
