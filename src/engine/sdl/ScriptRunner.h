// Plays a scripted session frame by frame against a host that owns the window and the scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/sdl/SessionScript.h"

namespace zen {

class ScriptRunner {
public:
    enum class Phase { Down, Move, Up };

    // What the runner needs from the program; coordinates are design units.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void injectTouch(Phase phase, const Vec2& design) = 0;
        virtual void injectBackKey() = 0;
        // A press and release of "up", "down", "left", "right", "enter" or "space".
        virtual void injectKey(const std::string& name) = 0;
        virtual void injectText(const std::string& utf8) = 0;
        // Taken after this frame is drawn; false when it could not be written.
        virtual bool screenshot(const std::string& path) = 0;
        virtual void quit(int exitCode) = 0;
        // World centre of the first visible node of that name in the running scene.
        virtual std::optional<Vec2> findNode(const std::string& name) = 0;
        // Runs a command the program added (Kind::Program). It may ask for a tap by setting
        // tapAt (design units), which the runner then plays like `tap`. False, with `error`
        // saying what is wrong, ends the session naming the command's line.
        virtual bool runProgramCommand(const ScriptCommand& command, std::optional<Vec2>& tapAt,
                                       std::string& error) {
            (void)tapAt;
            error = "the program has no command \"" + command.text + "\"";
            return false;
        }
    };

    // What a script read as the session runs (a pipe) has next: a raw line, nothing yet (its
    // writer has not sent it), or its end. A source must not wait for its writer: the session
    // asks again on the next frame, and frames and input go on meanwhile.
    struct NextLine {
        enum class State { Line, NotYet, End };
        State state = State::End;
        std::string text;
        static NextLine line(std::string text) { return {State::Line, std::move(text)}; }
        static NextLine notYet() { return {State::NotYet, {}}; }
        static NextLine end() { return {State::End, {}}; }
    };
    using LineSource = std::function<NextLine()>;

    // Frames a drag takes from its first point to its last.
    static constexpr int kDragFrames = 10;

    ScriptRunner(SessionScript script, Host& host);
    // A session whose lines are read one at a time, when the one before has been done; a line
    // that does not parse ends the session (exit code 2) naming it.
    ScriptRunner(LineSource lines, ScriptCommandShapes shapes, Host& host);

    // Called once per frame before the scene is updated, with the frame's clock step. Runs every
    // command that is due; a tap spans two frames (down, then up) so listeners see a real press.
    void onFrame(double dt);

    bool finished() const { return !hasMore() && !busy(); }
    // The last error, naming the script line ("line 4: no visible node named Button_x").
    const std::string& error() const { return error_; }
    // The host reports that the last screenshot asked for could not be written (it is taken
    // after the frame is drawn): the session ends naming that command's line.
    void screenshotFailed(const std::string& path);

private:
    bool busy() const { return waitLeft_ > 0 || gestureFrame_ >= 0; }
    bool hasMore() const;
    // The next command, read from the pipe when there is one; false at the end, on a bad line,
    // or while the pipe has no line yet.
    bool nextCommand(ScriptCommand& c);
    void startTap(const Vec2& p);
    bool gestureStep();
    void fail(const ScriptCommand& c, const std::string& what);

    SessionScript script_;
    LineSource lines_;
    ScriptCommandShapes shapes_;
    bool linesEnded_ = false;
    int lineNo_ = 0;
    Host& host_;
    size_t next_ = 0;
    int shotLine_ = 0;
    double waitLeft_ = 0;
    // An active tap or drag: which frame of it comes next, and its end points.
    int gestureFrame_ = -1;
    int gestureFrames_ = 0;
    Vec2 from_, to_;
    std::string error_;
    bool stopped_ = false;
};

}  // namespace zen
