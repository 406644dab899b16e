// What the board rules ask of the node that draws a star; the play screen's Star implements it.
#pragma once

#include <functional>

struct StarData;

// Every animation a node starts takes the one-shot end callback attached before it (if any) and
// runs it when the animation ends; that is how the board chains its removal steps.
class StarNode {
public:
    using Callback = std::function<void()>;

    virtual ~StarNode() = default;

    virtual void onUnSelect() = 0;
    // Pop during play: after order x 0.05 s, then the end callback.
    virtual void onDestory(int order) = 0;
    // Pop in the end-of-board bonus sequence: then(), then the end callback.
    virtual void onDestory(Callback then) = 0;
    // Starts the fall or the slide to the record's cell, whichever applies; nothing if it did not move.
    virtual void onDataChange() = 0;
    // Rows the star is about to fall: the row it stands on minus its record's row.
    virtual int getMoveDownDistance() const = 0;
    // Glide to the record's cell after a shuffle.
    virtual void moveToNewPos() = 0;
    virtual void setActionEndCallback(Callback callback) = 0;

    virtual void runHintAct() = 0;
    virtual void stopHintAct() = 0;
    // Picture for the record's colour in the current theme.
    virtual void updateColorIdx() = 0;
    virtual bool getIsChest() const = 0;

    // The end-of-board blink (0.5 s, 3 blinks), then `then` when given.
    virtual void runEndBlink(Callback then) = 0;
    // Popped in the bonus sequence: a coin pays nothing then.
    virtual void setIsEndPop(bool endPop) = 0;
    // The board deleted the record this node drew; the node must not read it again.
    virtual void forgetData() = 0;
};
