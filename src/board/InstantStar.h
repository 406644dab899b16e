// A star node without drawing whose animations end the moment they start (bot, tests, benchmarks).
#pragma once

#include "board/StarNode.h"

// The end callback runs inside the call that finishes a pop or a move, so steps the board chains
// through callbacks nest on the stack instead of waiting for a frame.
class InstantStar : public StarNode {
public:
    explicit InstantStar(StarData* data);

    void onUnSelect() override {}
    void onDestory(int order) override;
    void onDestory(Callback then) override;
    void onDataChange() override;
    int getMoveDownDistance() const override;
    void moveToNewPos() override;
    void setActionEndCallback(Callback callback) override { endCallback_ = std::move(callback); }

    void runHintAct() override { hinting_ = true; }
    void stopHintAct() override { hinting_ = false; }
    void updateColorIdx() override;
    bool getIsChest() const override { return isChest_; }

    void runEndBlink(Callback then) override;
    void setIsEndPop(bool endPop) override { endPop_ = endPop; }
    void forgetData() override { data_ = nullptr; }

    bool isPopped() const { return popped_; }
    bool isEndPop() const { return endPop_; }
    bool isHinting() const { return hinting_; }
    bool isCoin() const { return isCoin_; }
    int showRow() const { return showRow_; }
    int showCol() const { return showCol_; }
    int showColor() const { return showColor_; }
    const StarData* data() const { return data_; }

private:
    void finish();

    // Not owned. It becomes null on a pop or forgetData(), so code that reads it after
    // construction must test it first.
    StarData* data_;
    // The cell last shown, which lags the record until onDataChange() or moveToNewPos(): shown row
    // 7 with record row 4 is a fall of 3.
    int showRow_ = 0;
    int showCol_ = 0;
    int showColor_ = 0;
    // Copied at construction, so both marks can still be read after data_ is cleared.
    bool isCoin_ = false;
    bool isChest_ = false;
    bool popped_ = false;
    bool endPop_ = false;
    bool hinting_ = false;
    Callback endCallback_;
};
