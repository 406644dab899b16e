// The script runner against a recording host: gestures span frames, waits follow the clock, and
// a failing command ends the session naming its line.
#include "engine/sdl/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using zen::ScriptRunner;
using zen::SessionScript;
using zen::Vec2;

namespace {

// Each callback appends one entry stamped with the current frame, so comparing the log checks both
// the order of the actions and the frame they fell on.
class RecordingHost : public ScriptRunner::Host {
public:
    // Advanced by the loop that drives the runner, never by the runner itself. Loops that leave it
    // alone stamp their entries f0.
    int frame = 0;
    std::vector<std::string> log;
    // The nodes a script can find. A name that is not in the map gives nullopt, which is how a
    // test provokes a failing tapnode.
    std::map<std::string, Vec2> nodes;
    // Stays at -1 until quit is called. The loops that test for a negative value rely on this to
    // tell a running session from an ended one.
    int exitCode = -1;

    void injectTouch(ScriptRunner::Phase phase, const Vec2& p) override {
        const char* name = phase == ScriptRunner::Phase::Down ? "down"
                           : phase == ScriptRunner::Phase::Move ? "move"
                                                                : "up";
        // The casts drop the fraction, so positions compare as plain text such as "down 10,20".
        add(std::string(name) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void injectBackKey() override { add("back"); }
    void injectKey(const std::string& name) override { add("key " + name); }
    void injectText(const std::string& t) override { add("text " + t); }
    bool screenshot(const std::string& path) override {
        add("shot " + path);
        // The attempt is logged before the outcome is known, so a refused screenshot leaves an
        // entry as well.
        return path != "unwritable.png";
    }
    void quit(int code) override {
        exitCode = code;
        add("quit " + std::to_string(code));
    }
    std::optional<Vec2> findNode(const std::string& name) override {
        auto it = nodes.find(name);
        if (it == nodes.end()) return std::nullopt;
        return it->second;
    }
    // "note WORD" is noted; "spot X Y" asks for a tap there; "refuse" fails.
    bool runProgramCommand(const zen::ScriptCommand& c, std::optional<Vec2>& tapAt,
                           std::string& error) override {
        if (c.text == "spot") {
            // Nothing is logged here: the runner makes the tap itself, and it shows up in the log
            // through injectTouch.
            tapAt = Vec2(float(c.intArg(0)), float(c.intArg(1)));
        } else if (c.text == "note") {
            add("note " + c.args.at(0));
        } else {
            error = "refused";
            return false;
        }
        return true;
    }

private:
    void add(const std::string& what) { log.push_back("f" + std::to_string(frame) + " " + what); }
};

// Runs the script for up to `frames` frames of 1/60 s, or until it quits.
std::vector<std::string> play(const std::string& text, RecordingHost& host, int frames = 200) {
    SessionScript script;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(SessionScript::parse(text, script, error)) << error;
    ScriptRunner runner(script, host);
    // The host's own frame is the loop counter, so the stamps match the frames played. The frame
    // that quits is the last one run.
    for (host.frame = 0; host.frame < frames && host.exitCode < 0; ++host.frame)
        runner.onFrame(1.0 / 60.0);
    return host.log;
}

}  // namespace

TEST(ScriptRunner, TapsSpanTwoFramesAndWaitsFollowTheClock) {
    RecordingHost host;
    host.nodes["Button_play"] = Vec2(360, 200);
    const auto log =
        play("tap 10 20\nwait 0.5\ntapnode Button_play\nkey back\nkey left\ntype héllo\n"
             "screenshot a.png\n"
             "screenshot b.png\nquit\n",
             host);
    // The wait takes frames 2 to 31, so the second tap goes down on f32 and up on f33. The back
    // key, the named key, the text and the first picture then share f34. Each picture ends its
    // frame's work, which puts the second on f35 and quit on f36.
    const std::vector<std::string> expected = {
        "f0 down 10,20", "f1 up 10,20",
        // The wait starts on frame 2 and lasts 30 frames of 1/60 s.
        "f32 down 360,200", "f33 up 360,200", "f34 back", "f34 key left", "f34 text héllo",
        "f34 shot a.png",
        // One picture a frame: the host holds one pending screenshot at a time.
        "f35 shot b.png", "f36 quit 0"};
    EXPECT_EQ(log, expected);
}

TEST(ScriptRunner, DragMovesInStepsToItsEnd) {
    RecordingHost host;
    const auto log = play("drag 0 0 100 50\nquit\n", host);
    const size_t moves = ScriptRunner::kDragFrames - 1 + 1;  // in-between steps, then the end point
    // One down, the moves, then the up and the quit. With ten moves that is 13 entries, the last
    // three being the final move, the up and the quit.
    ASSERT_EQ(log.size(), 1 + moves + 2);
    EXPECT_EQ(log.front(), "f0 down 0,0");
    // The first step covers a tenth of the way from 0,0 to 100,50.
    EXPECT_EQ(log[1], "f1 move 10,5");
    EXPECT_EQ(log[log.size() - 3], "f10 move 100,50");
    // The release shares f10 with the last move, so the drag reaches its end point before the
    // finger lifts.
    EXPECT_EQ(log[log.size() - 2], "f10 up 100,50");
    EXPECT_EQ(log.back(), "f11 quit 0");
}

TEST(ScriptRunner, FailuresEndTheSessionNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (Case c : {Case{"wait 0\n\ntapnode Missing\ntap 1 1\n", "line 3: no visible node named Missing"},
                   Case{"screenshot unwritable.png\ntap 1 1\n", "line 1: cannot write the screenshot"}}) {
        RecordingHost host;
        SessionScript script;
        std::string error;
        ASSERT_TRUE(SessionScript::parse(c.script, script, error));
        ScriptRunner runner(script, host);
        for (int f = 0; f < 10; ++f) runner.onFrame(1.0 / 60.0);
        EXPECT_EQ(host.exitCode, 1) << c.script;
        // rfind with position 0 matches only at the start, so this is a prefix test: the message
        // may go on after the expected words.
        EXPECT_EQ(runner.error().rfind(c.error, 0), 0u) << runner.error();
        // The tap after the failing command would have logged a "down"; ten frames give it ample
        // time to appear.
        for (const std::string& line : host.log)
            EXPECT_EQ(line.find("down"), std::string::npos) << "nothing runs after a failure";
    }
}

TEST(ScriptRunner, EndingWithoutQuitKeepsTheSessionOpen) {
    RecordingHost host;
    SessionScript script;
    std::string error;
    ASSERT_TRUE(SessionScript::parse("wait 0.1\n", script, error));
    ScriptRunner runner(script, host);
    // 0.1 s is six frames of 1/60 s, so one frame leaves the wait unfinished and six more carry
    // the clock past it.
    runner.onFrame(1.0 / 60.0);
    EXPECT_FALSE(runner.finished());
    for (int f = 0; f < 6; ++f) runner.onFrame(1.0 / 60.0);
    EXPECT_TRUE(runner.finished());
    // Still -1: running out of lines finishes the script without calling quit.
    EXPECT_EQ(host.exitCode, -1);
}

namespace {

using Arg = zen::ScriptCommandShape::Arg;
// Each entry gives the command word, the kinds of its arguments and the usage text quoted in
// errors, as in "spot wants X Y".
const zen::ScriptCommandShapes kProgramShapes = {{"spot", {Arg::Integer, Arg::Integer}, "X Y"},
                                                 {"note", {Arg::Word}, "WORD"},
                                                 {"refuse", {}, ""}};

// A session read line by line, as from a pipe; counts how many lines were taken.
struct Lines {
    std::vector<std::string> lines;
    size_t taken = 0;
    // The returned function keeps a pointer to this object, so the Lines must stay in place for as
    // long as the runner may read from it.
    ScriptRunner::LineSource source() {
        return [this] {
            if (taken >= lines.size()) return ScriptRunner::NextLine::end();
            return ScriptRunner::NextLine::line(lines[taken++]);
        };
    }
};

}  // namespace

TEST(ScriptRunner, ProgramCommandsRunThroughTheHostAndMayAskForATap) {
    RecordingHost host;
    SessionScript script;
    std::string error;
    ASSERT_TRUE(SessionScript::parse("note one\nspot 40 50\nnote two\nrefuse\nnote three\n",
                                     script, error, "s", kProgramShapes))
        << error;
    ScriptRunner runner(script, host);
    for (host.frame = 0; host.frame < 10 && host.exitCode < 0; ++host.frame)
        runner.onFrame(1.0 / 60.0);
    // The tap that spot asks for goes down on the same frame and holds the next command until
    // after its release, so "note two" waits for f2. The refusal ends the session there with code
    // 1, and "note three" never runs.
    const std::vector<std::string> expected = {"f0 note one", "f0 down 40,50", "f1 up 40,50",
                                               "f2 note two", "f2 quit 1"};
    EXPECT_EQ(host.log, expected);
    EXPECT_EQ(runner.error(), "line 4: refused");
}

TEST(ScriptRunner, APipedSessionReadsEachLineOnlyWhenItIsDue) {
    RecordingHost host;
    Lines in{{"# the driver's first move", "tap 1 2", "", "wait 0.05", "note done"}};
    ScriptRunner runner(in.source(), kProgramShapes, host);
    runner.onFrame(1.0 / 60.0);
    // The two lines taken are the comment, which is skipped, and the tap.
    EXPECT_EQ(in.taken, 2u) << "the tap holds the session for its second frame";
    EXPECT_FALSE(runner.finished());
    for (host.frame = 1; host.frame < 10; ++host.frame) runner.onFrame(1.0 / 60.0);
    EXPECT_EQ(host.log.back(), "f5 note done");  // three frames of wait from frame 2
    EXPECT_TRUE(runner.finished()) << "the pipe has ended";
    EXPECT_EQ(host.exitCode, -1);

    // A source with nothing yet holds the session open without waiting in the frame; the line
    // runs on the frame it arrives.
    RecordingHost slow;
    std::vector<std::string> arrived;
    size_t next = 0;
    bool ended = false;
    ScriptRunner slowRunner(
        [&] {
            // Lines still queued are handed out before the end is reported, so setting ended
            // cannot lose one.
            if (next < arrived.size()) return ScriptRunner::NextLine::line(arrived[next++]);
            return ended ? ScriptRunner::NextLine::end() : ScriptRunner::NextLine::notYet();
        },
        kProgramShapes, slow);
    // The loop leaves slow.frame at 3, which is the stamp the late note gets below.
    for (slow.frame = 0; slow.frame < 3; ++slow.frame) slowRunner.onFrame(1.0 / 60.0);
    EXPECT_FALSE(slowRunner.finished());
    EXPECT_TRUE(slow.log.empty());
    arrived = {"note late"};
    slowRunner.onFrame(1.0 / 60.0);
    EXPECT_EQ(slow.log, std::vector<std::string>{"f3 note late"});
    EXPECT_FALSE(slowRunner.finished());
    // The runner learns of the end only by asking again, so it takes another frame to finish.
    ended = true;
    slowRunner.onFrame(1.0 / 60.0);
    EXPECT_TRUE(slowRunner.finished());

    // A line that does not parse ends the session as a bad script does, naming its line.
    RecordingHost bad;
    Lines wrong{{"tap 1 2", "", "spot 1"}};
    ScriptRunner badRunner(wrong.source(), kProgramShapes, bad);
    for (bad.frame = 0; bad.frame < 5; ++bad.frame) badRunner.onFrame(1.0 / 60.0);
    // A line that does not parse ends with 2, a command that fails while running with 1. The tap
    // before it still ran, as lines are parsed when they are read.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(badRunner.error(), "line 3: spot wants X Y");
    EXPECT_TRUE(badRunner.finished());
}
