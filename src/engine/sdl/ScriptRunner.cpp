// Plays a scripted session frame by frame against a host that owns the window and the scene.
#include "engine/sdl/ScriptRunner.h"

#include "engine/base/Log.h"

namespace zen {

// Turns script commands into calls on the Host, taking them either from a parsed list or from a
// source of raw lines. Each onFrame first advances a gesture in progress, then a wait, and only
// then pulls commands through nextCommand until one needs later frames, none is available or the
// session stops. Errors and the quit command both set stopped_, after which onFrame does nothing.
// The host is kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(SessionScript script, Host& host)
    : script_(std::move(script)), host_(host) {}

// A non-empty lines_ is what selects line-by-line reading in hasMore and nextCommand; script_ then
// stays unused.
ScriptRunner::ScriptRunner(LineSource lines, ScriptCommandShapes shapes, Host& host)
    : lines_(std::move(lines)), shapes_(std::move(shapes)), host_(host) {}

bool ScriptRunner::hasMore() const {
    // Stays true after the last command has run, until a further read returns End.
    if (lines_) return !linesEnded_;
    return next_ < script_.commands().size();
}

bool ScriptRunner::nextCommand(ScriptCommand& c) {
    if (!lines_) {
        if (next_ >= script_.commands().size()) return false;
        c = script_.commands()[next_++];
        return true;
    }
    while (!linesEnded_) {
        NextLine raw = lines_();
        // linesEnded_ stays false, so the next frame asks the source again.
        if (raw.state == NextLine::State::NotYet) return false;
        if (raw.state == NextLine::State::End) {
            linesEnded_ = true;
            return false;
        }
        std::optional<ScriptCommand> parsed;
        std::string what;
        // Lines that yield no command are counted too, so the number in an error matches the
        // script's own lines.
        if (!SessionScript::parseLine(raw.text, ++lineNo_, shapes_, parsed, what)) {
            linesEnded_ = true;
            error_ = "line " + std::to_string(lineNo_) + ": " + what;
            logError("script", error_);
            stopped_ = true;
            host_.quit(2);
            return false;
        }
        if (parsed) {
            c = std::move(*parsed);
            return true;
        }
    }
    return false;
}

void ScriptRunner::startTap(const Vec2& p) {
    // Equal end points make gestureStep skip its Move: Down goes out now, Up on the next frame.
    from_ = to_ = p;
    gestureFrames_ = 1;
    gestureFrame_ = 0;
    gestureStep();
}

void ScriptRunner::screenshotFailed(const std::string& path) {
    // Keeps the first error. After a plain quit error_ is empty, so a late screenshot failure is
    // still reported and quit(1) follows the quit(0).
    if (stopped_ && !error_.empty()) return;
    ScriptCommand c;
    c.line = shotLine_;
    fail(c, "cannot write the screenshot " + path);
}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& what) {
    error_ = "line " + std::to_string(c.line) + ": " + what;
    logError("script", error_);
    stopped_ = true;
    host_.quit(1);
}

// One frame of the gesture in progress; true while it goes on.
bool ScriptRunner::gestureStep() {
    if (gestureFrame_ < 0) return false;
    if (gestureFrame_ == 0) {
        host_.injectTouch(Phase::Down, from_);
    } else if (gestureFrame_ < gestureFrames_) {
        // For a drag from x 0 to 100 over 10 frames, Down is at 0, frames 1 to 9 move to 10
        // through 90, and frame 10 sends Move to 100 and then Up.
        const float t = float(gestureFrame_) / float(gestureFrames_);
        host_.injectTouch(Phase::Move, from_ + (to_ - from_) * t);
    } else {
        if (to_ != from_) host_.injectTouch(Phase::Move, to_);
        host_.injectTouch(Phase::Up, to_);
        gestureFrame_ = -1;
        return false;
    }
    ++gestureFrame_;
    return true;
}

void ScriptRunner::onFrame(double dt) {
    if (stopped_) return;
    // A gesture owns its frames, the last one included, so the scene sees each step settle.
    if (gestureFrame_ >= 0) {
        gestureStep();
        return;
    }
    if (waitLeft_ > 0) {
        waitLeft_ -= dt;
        // The tolerance absorbs rounding left by repeated subtraction, which could otherwise cost
        // one more frame. Overshoot is dropped, not carried into the next wait.
        if (waitLeft_ > 1e-9) return;
        waitLeft_ = 0;
    }
    ScriptCommand c;
    while (!stopped_ && nextCommand(c)) {
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
        case Kind::Wait:
            waitLeft_ = c.seconds;
            // Counting down starts with the next frame's dt; a zero wait goes straight on to the
            // next command.
            if (waitLeft_ > 0) return;
            break;
        case Kind::Tap:
        case Kind::TapNode: {
            Vec2 p(c.x1, c.y1);
            if (c.kind == Kind::TapNode) {
                std::optional<Vec2> found = host_.findNode(c.text);
                if (!found) return fail(c, "no visible node named " + c.text);
                p = *found;
            }
            startTap(p);
            return;
        }
        case Kind::Program: {
            std::optional<Vec2> tapAt;
            std::string what;
            // Without a tap request, the following command runs in this same frame.
            if (!host_.runProgramCommand(c, tapAt, what)) return fail(c, what);
            if (tapAt) {
                startTap(*tapAt);
                return;
            }
            break;
        }
        case Kind::Drag:
            from_ = Vec2(c.x1, c.y1);
            to_ = Vec2(c.x2, c.y2);
            gestureFrames_ = kDragFrames;
            gestureFrame_ = 0;
            gestureStep();
            return;
        case Kind::KeyBack:
            host_.injectBackKey();
            break;
        case Kind::Key:
            host_.injectKey(c.text);
            break;
        case Kind::Type:
            host_.injectText(c.text);
            break;
        case Kind::Screenshot:
            // Remembered because a failed write may be reported after this command has returned.
            shotLine_ = c.line;
            if (!host_.screenshot(c.text)) return fail(c, "cannot write the screenshot " + c.text);
            // The picture is written once this frame is drawn; the rest waits for the next
            // frame, so a second screenshot cannot take the place of the first.
            return;
        case Kind::Quit:
            stopped_ = true;
            host_.quit(0);
            return;
        }
    }
}

}  // namespace zen
