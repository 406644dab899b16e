// Instant star node: every animation completes at once, in the order the board asked for it.
#include "board/InstantStar.h"

#include <utility>

#include "board/StarData.h"

InstantStar::InstantStar(StarData* data) : data_(data) {
    data_->star = this;
    showRow_ = data_->row;
    showCol_ = data_->col;
    isCoin_ = data_->isCoin;
    isChest_ = data_->isChest;
    updateColorIdx();
}

void InstantStar::finish() {
    // One-shot: take the callback before running it, it may attach a new one.
    Callback callback = std::exchange(endCallback_, nullptr);
    if (callback) callback();
}

void InstantStar::onDestory(int /*order*/) {
    data_ = nullptr;
    popped_ = true;
    finish();
}

void InstantStar::onDestory(Callback then) {
    data_ = nullptr;
    popped_ = true;
    if (then) then();
    finish();
}

void InstantStar::onDataChange() {
    if (!data_) return;
    if (showRow_ == data_->row && showCol_ == data_->col) return;
    showRow_ = data_->row;
    showCol_ = data_->col;
    finish();
}

int InstantStar::getMoveDownDistance() const { return data_ ? showRow_ - data_->row : 0; }

void InstantStar::moveToNewPos() {
    if (data_) {
        showRow_ = data_->row;
        showCol_ = data_->col;
    }
    finish();
}

void InstantStar::updateColorIdx() {
    if (data_) showColor_ = static_cast<int>(data_->color);
}

void InstantStar::runEndBlink(Callback then) {
    if (then) then();
}
