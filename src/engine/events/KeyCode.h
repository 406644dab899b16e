// Keys the game reacts to; the window back-end maps its keys onto these.
#pragma once

namespace zen {

enum class KeyCode {
    None,
    Back,  // the system back key (Esc / Backspace on the desktop)
    Menu,
    Enter,
    Space,
    // Arrow keys; a held arrow repeats its press.
    Up,
    Down,
    Left,
    Right,
    Other,
};

}  // namespace zen
