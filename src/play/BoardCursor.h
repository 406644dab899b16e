// The keyboard cursor of the play screen: a frame over one board cell, moved by the arrow keys.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/Sprite.h"

namespace zen {
class Node;
class Touch;
}  // namespace zen

// Keeps the cell the keys point at and draws a frame over it as a child of the board node, above
// the stars. Hidden until the first arrow key; a finger on the screen hides it again, except the
// touch the cursor itself sends for Enter, which carries its own touch id. Main thread only.
class BoardCursor {
public:
    static constexpr const char* kPicture = "resource/main_ui_key_cursor.png";
    static constexpr const char* kName = "keyCursor";
    // Above the stars (z-order 1) and the selection they show.
    static constexpr int kZOrder = 5;
    // The touch id of a key's tap: the mouse is touch 0, and no phone reports this many fingers.
    static constexpr int kKeyTouchId = 1000;
    static constexpr int kSize = 10;
    // One of the four middle cells, when no touch has named a cell to start from.
    static constexpr int kStartRow = 4;
    static constexpr int kStartCol = 4;

    // The board node the frame is drawn on (the cursor does not own it); null detaches.
    void setBoard(zen::Node* board);

    // False after a new board took the frame away with the old stars.
    bool isShown() const;
    int row() const { return row_; }
    int col() const { return col_; }

    // Shows the frame at (row, col), clamped to the board.
    void showAt(int row, int col);
    // Moves a shown cursor by whole cells, stopping at the board's edges.
    void move(int dRow, int dCol);
    void hide();

    // Every touch on the play screen passes here first: a finger hides the cursor and its place
    // is remembered, so the next arrow key starts where the player last touched.
    void onTouch(const zen::Touch* touch);
    // Where the last finger (not a key's tap) went down, in world space; false before any.
    bool lastTouch(zen::Vec2* world) const;
    // The world centre of the cursor's cell, where a key's tap goes down.
    zen::Vec2 cellCentreInWorld() const;

    // The frame, once shown; for tests and screenshots.
    zen::Sprite* frame() const { return frame_.get(); }

private:
    void place();

    zen::WeakPtr<zen::Node> board_;
    zen::WeakPtr<zen::Sprite> frame_;
    int row_ = kStartRow;
    int col_ = kStartCol;
    bool shown_ = false;
    bool touched_ = false;
    zen::Vec2 lastTouch_;
};
