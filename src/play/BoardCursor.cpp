// The keyboard cursor of the play screen: a frame over one board cell, moved by the arrow keys.
#include "play/BoardCursor.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/events/Touch.h"
#include "play/Star.h"

// Keeps a clamped row and column and draws a frame over that cell as a child of the board node.
// Showing and moving both end in place(), which builds a frame when the board has none and then
// positions it, so a board must be set before anything can appear. Board and frame are held
// through weak pointers, so a destroyed node reads as null. A finger's touch hides the frame but
// leaves row and column alone.
void BoardCursor::setBoard(zen::Node* board) {
    if (board_.get() == board) return;
    hide();
    board_ = zen::WeakPtr<zen::Node>(board);
}

void BoardCursor::showAt(int row, int col) {
    row_ = std::clamp(row, 0, kSize - 1);
    col_ = std::clamp(col, 0, kSize - 1);
    shown_ = true;
    place();
}

void BoardCursor::move(int dRow, int dCol) {
    if (!isShown()) return;
    showAt(row_ + dRow, col_ + dCol);
}

void BoardCursor::hide() {
    shown_ = false;
    if (zen::Sprite* frame = frame_.get()) frame->setVisible(false);
}

bool BoardCursor::isShown() const {
    // A new board clears the board node's children, the frame with them.
    const zen::Sprite* frame = frame_.get();
    return shown_ && frame && frame->getParent() == board_.get() && board_.get();
}

void BoardCursor::onTouch(const zen::Touch* touch) {
    if (!touch || touch->getId() == kKeyTouchId) return;
    touched_ = true;
    lastTouch_ = touch->getLocation();
    hide();
}

bool BoardCursor::lastTouch(zen::Vec2* world) const {
    if (!touched_) return false;
    if (world) *world = lastTouch_;
    return true;
}

zen::Vec2 BoardCursor::cellCentreInWorld() const {
    const zen::Vec2 local = Star::cellPosition(row_, col_);
    zen::Node* board = board_.get();
    return board ? board->convertToWorldSpace(local) : local;
}

void BoardCursor::place() {
    zen::Node* board = board_.get();
    if (!board) return;
    zen::Sprite* frame = frame_.get();
    // A frame still under a previous board is dropped and built anew, since its position would
    // count from the wrong node.
    if (!frame || frame->getParent() != board) {
        if (frame) frame->removeFromParent();
        frame = zen::Sprite::create(kPicture);
        if (!frame) {
            zen::logWarn("fight", std::string("no picture ") + kPicture +
                                      "; the keys still move and tap, unseen");
            // An empty sprite takes its place, so isShown() still holds and Enter has a cell to
            // tap.
            frame = zen::Sprite::create();
        }
        frame->setName(kName);
        board->addChild(frame, kZOrder);
        frame_ = zen::WeakPtr<zen::Sprite>(frame);
    }
    frame->setPosition(Star::cellPosition(row_, col_));
    frame->setVisible(shown_);
}
