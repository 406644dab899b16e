// Scripted sessions through the real input path: typing into a tapped edit box, and a screenshot
// that cannot be written ending the session with its line.
#include "DesktopTestSupport.h"

#include <fstream>

#include "engine/nodes/LayerColor.h"
#include "engine/ui/EditBox.h"

using namespace zen;
using namespace desktoptest;

namespace {

std::string writeScript(const std::string& text) {
    char pattern[] = "/tmp/zintra-script-XXXXXX";
    const int fd = mkstemp(pattern);
    close(fd);
    std::ofstream(pattern) << text;
    return pattern;
}

}  // namespace

class ScriptedSessionTest : public DesktopTest {};

TEST_P(ScriptedSessionTest, TypingReachesTheTappedEditBoxUpToItsLength) {
    EditBox* box = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        box = EditBox::create(Size(400, 80), fixture("button200x80.png"));
        box->setName("Box");
        box->setMaxLength(5);
        box->setPosition(Vec2(360, 640));
        s->addChild(box);
    });
    DesktopOptions o = options();
    // Long enough to take several text events; only the first five characters fit.
    o.scriptFile = writeScript("tapnode Box\nwait 0.05\ntype héllo wörld, a long line of text\nwait 0.05\nquit\n");
    DesktopApp app(o);
    ASSERT_EQ(app.run(delegate), 0) << app.scriptError();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "héllo");
    std::remove(o.scriptFile.c_str());
}

TEST_P(ScriptedSessionTest, AScreenshotThatCannotBeWrittenNamesItsLine) {
    SceneDelegate delegate([](Scene* s) { s->addChild(LayerColor::create(Color4B(0, 0, 80, 255))); });
    DesktopOptions o = options();
    o.scriptFile = writeScript("wait 0.05\nscreenshot /nonexistent-dir/shot.png\nwait 1\nquit\n");
    DesktopApp app(o);
    EXPECT_EQ(app.run(delegate), 1);
    EXPECT_EQ(app.scriptError(), "line 2: cannot write the screenshot /nonexistent-dir/shot.png");
    std::remove(o.scriptFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Modes, ScriptedSessionTest, ::testing::Values(false, true), modeName);
