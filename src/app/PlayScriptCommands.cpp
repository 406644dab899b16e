// The game's own script commands: dumpboard writes out the board of the play screen, tapcell taps
// one of its cells, dumpview writes out what the player is looking at.
#include "app/PlayScriptCommands.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <typeinfo>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Widget.h"
#include "platform/desktop/HostOverlay.h"
#include "play/FightLayer.h"
#include "play/Star.h"
#include "ui/PopViewManage.h"

namespace {

// Answers the three script commands by reading the live scene. A dump builds its whole text in
// memory (boardText or viewText) and hands it to writeWhole, which puts the finished file in place
// with a rename. A tap only works out a world point and gives it back through tapAt. Nothing is
// kept between commands: each one searches the node tree or the view stack afresh, so its answer
// holds for the moment it runs. Failures come back as false with a message in error.
constexpr const char* kNoPlayScreen = "no play screen on the screen";

// The first play screen in a pre-order walk that is shown with all its ancestors.
FightLayer* findShown(zen::Node* node) {
    // A hidden node ends the search of its whole branch. Null is accepted, so findPlayScreen can
    // pass on a missing running scene.
    if (!node || !node->isVisible()) return nullptr;
    if (auto* view = dynamic_cast<FightLayer*>(node)) return view;
    for (const zen::RefPtr<zen::Node>& child : node->getChildren())
        if (FightLayer* found = findShown(child.get())) return found;
    return nullptr;
}

// One write may take only part of the text, so the loop goes on from `done`: if 200 of 300 bytes
// went out, the next call offers the last 100. A signal just repeats the call; any other failure
// returns with errno still set for the caller's message.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `text` to `path` through a temporary file in the same folder, so a reader polling for
// the file never sees half of it. False with `error` naming `what` on failure.
bool writeWhole(const std::string& path, const std::string& text, const char* what,
                std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare file name has no parent path, so "." stands in. Staying in the target's folder keeps
    // both names on one file system, where rename can swap them in one step.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // mkostemp replaces the X's in this string, so from then on tmpl holds the real name that
    // rename and unlink need. For out/board.txt the pattern is out/.board.txt.XXXXXX.
    std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot write ") + what + " to " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkostemp creates the file for its owner alone; the mode is widened so that other users'
    // programs can read the dump.
    bool ok = writeAll(fd, text) && ::fchmod(fd, 0644) == 0;
    // Saved at once, because the close and unlink below may overwrite errno before the message is
    // built.
    int saved = errno;
    // The close runs even after a failed write, so the descriptor is not leaked. It can itself
    // report a late write error, which counts only if nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    // The rename comes after the close and only for a complete file. If it fails, an older file at
    // `path` stays as it was.
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        error = std::string("cannot write ") + what + " to " + path + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

// The class a view was made as ("SignLayer"), which is how --open names views too.
std::string className(const zen::Node& node) {
    // typeid looks through the reference to the object's real class, not zen::Node. The demangled
    // buffer comes from malloc, hence std::free as the deleter; if demangling fails, the raw name
    // is returned.
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// Named widgets that a tap reaches now (shown with every ancestor, touch and input switched on),
// with their centres: a popup's control may share its name with one of the view beneath it.
void collectTappable(zen::Node* node, std::vector<std::pair<std::string, zen::Vec2>>& out) {
    // Only invisibility cuts off a branch. A widget that is disabled or has no name is left out
    // itself, but its children are still visited. The node must not be null.
    if (!node->isVisible()) return;
    if (auto* widget = dynamic_cast<zen::Widget*>(node);
        widget && widget->isTouchEnabled() && widget->isEnabled() && !widget->getName().empty())
        out.emplace_back(widget->getName(), zen::testing::worldCentre(widget));
    for (const zen::RefPtr<zen::Node>& child : node->getChildren()) collectTappable(child.get(), out);
}

// The view at the bottom of the stack: the home screen or the play screen.
zen::Node* stackScreen() {
    PopViewManage* stack = PopViewManage::getInstance();
    zen::Sprite* root = stack->getPopRootNode();
    // An empty stack has no front tag to read, so this test must come before the lookup.
    if (!root || stack->getTagStack().empty()) return nullptr;
    zen::Node* wrapper = root->getChildByTag(stack->getTagStack().front());
    return wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
}

}  // namespace

// Pairs each shape with its handler by name. A name that is neither of the first two falls through
// to runDumpView, so a new shape needs its own branch here.
void PlayScriptCommands::install(zen::DesktopApp& app) {
    for (const zen::ScriptCommandShape& shape : shapes()) {
        const zen::DesktopApp::ScriptCommandRun run = shape.name == kDumpBoard ? runDumpBoard
                                                      : shape.name == kTapCell ? runTapCell
                                                                               : runDumpView;
        app.addScriptCommand(shape, run);
    }
}

// The argument lists must match what the handlers read: args.at(0) for the dumps, intArg(0) and
// intArg(1) for the tap.
zen::ScriptCommandShapes PlayScriptCommands::shapes() {
    using Arg = zen::ScriptCommandShape::Arg;
    return {{kDumpBoard, {Arg::Word}, "FILE"},
            {kTapCell, {Arg::Integer, Arg::Integer}, "ROW COL"},
            {kDumpView, {Arg::Word}, "FILE"}};
}

// The layout described here is written out by hand and has to follow boardText and viewText when
// they change.
std::string PlayScriptCommands::usage() {
    return "  script commands of the game (beside those of --script):\n"
           "    dumpboard FILE      write the play screen's board to FILE (relative to the\n"
           "                        working folder): ten lines of ten cell codes, TOP row\n"
           "                        (row 9) first, -1 empty, 0-9 colour, +10 coin, +20 chest;\n"
           "                        then \"level N\", \"score N\", \"target N\"\n"
           "    tapcell ROW COL     tap that cell of the board, ROW 0 the BOTTOM row and COL 0\n"
           "                        the left column (0 to 9 each)\n"
           "    dumpview FILE       write what is on the screen to FILE: \"screen CLASS\",\n"
           "                        \"popup CLASS|none\", \"button NAME X Y\" for each control\n"
           "                        of the top view taking taps now (its centre in design\n"
           "                        units), \"board ready|busy|none\", \"guide ROW COL\" while\n"
           "                        the first-play guide runs, \"ad shown|none\"\n";
}

// viewText passes its stack screen as root. When that is null, the search widens to the whole
// running scene.
FightLayer* PlayScriptCommands::findPlayScreen(zen::Node* root) {
    if (!root) root = zen::Director::getInstance()->getRunningScene();
    return findShown(root);
}

std::string PlayScriptCommands::boardText(FightLayer& view) {
    // getSaveData fills one int for each board cell through a bare pointer, so the buffer must
    // hold the whole board beforehand.
    std::vector<int> cells(LevelData::kCellCount);
    view.getGameEngine().getSaveData(cells.data());
    std::string out;
    // Rows count from the bottom, so the loop runs downwards to print the board as it looks. The
    // first number printed is index 90 (row 9, column 0), the last is index 9.
    for (int row = GameEngine::kSize - 1; row >= 0; --row) {
        for (int col = 0; col < GameEngine::kSize; ++col) {
            if (col > 0) out += ' ';
            out += std::to_string(cells[static_cast<size_t>(row * GameEngine::kSize + col)]);
        }
        out += '\n';
    }
    GameLogic& logic = view.getGameLogic();
    out += "level " + std::to_string(logic.level()) + "\n";
    out += "score " + std::to_string(logic.score()) + "\n";
    out += "target " + std::to_string(logic.getCurLvPassSocre()) + "\n";
    return out;
}

bool PlayScriptCommands::dumpBoard(const std::string& path, std::string& error) {
    FightLayer* view = findPlayScreen();
    // Without a play screen no file is touched, so a dump written earlier to the same path stays
    // there.
    if (!view) {
        error = kNoPlayScreen;
        return false;
    }
    return writeWhole(path, boardText(*view), "the board", error);
}

bool PlayScriptCommands::cellCentre(int row, int col, zen::Vec2& world, std::string& error) {
    constexpr int kLast = GameEngine::kSize - 1;
    // The range is checked before the screen is looked up, so a bad pair is reported as such even
    // when no board is shown. On failure `world` keeps its old value.
    if (row < 0 || row > kLast || col < 0 || col > kLast) {
        error = "tapcell wants ROW and COL from 0 to 9 (row 0 at the bottom), not " +
                std::to_string(row) + " " + std::to_string(col);
        return false;
    }
    FightLayer* view = findPlayScreen();
    if (!view || !view->blockNode) {
        error = kNoPlayScreen;
        return false;
    }
    // Where the stars are drawn: the board node carries the screen fitting's scale and offset.
    world = view->blockNode->convertToWorldSpace(Star::cellPosition(row, col));
    return true;
}

bool PlayScriptCommands::runDumpBoard(const zen::ScriptCommand& c, std::optional<zen::Vec2>&,
                                      std::string& error) {
    // tapAt stays unset, because a dump asks for no tap.
    return dumpBoard(c.args.at(0), error);
}

bool PlayScriptCommands::runTapCell(const zen::ScriptCommand& c, std::optional<zen::Vec2>& tapAt,
                                    std::string& error) {
    zen::Vec2 world;
    if (!cellCentre(c.intArg(0), c.intArg(1), world, error)) return false;
    // Set only once the cell is known to be valid. The handler sends no touch itself; it only
    // names the point.
    tapAt = world;
    return true;
}

std::string PlayScriptCommands::viewText() {
    zen::Node* screen = stackScreen();
    zen::Node* popup = PopViewManage::getInstance()->getTopPopup();
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    const bool ad =
        scene && zen::testing::findVisibleNode(scene, Orvane::HostOverlay::kAdName) != nullptr;
    std::string out = "screen " + (screen ? className(*screen) : std::string("none")) + "\n";
    out += "popup " + (popup ? className(*popup) : std::string("none")) + "\n";
    std::vector<std::pair<std::string, zen::Vec2>> buttons;
    // The popup replaces the screen as the source of buttons, so controls beneath it are not
    // listed.
    if (zen::Node* front = popup ? popup : screen) collectTappable(front, buttons);
    for (const auto& [name, at] : buttons)
        out += "button " + name + " " + std::to_string(std::lround(at.x)) + " " +
               std::to_string(std::lround(at.y)) + "\n";
    FightLayer* play = findPlayScreen(screen);
    // A popup or an ad over the board takes the tap before the board would.
    const bool ready = play && !play->isTouchLocked() && !popup && !ad;
    // A missing play screen is tested first: a popup over the home screen gives "none", while the
    // same popup over the board gives "busy".
    out += std::string("board ") + (!play ? "none" : ready ? "ready" : "busy") + "\n";
    // The group must not be empty, or front() would have nothing to return; in that case the guide
    // line is left out.
    if (play && play->isGuiding() && !play->getGuideCells().empty()) {
        const auto [row, col] = play->getGuideCells().front();
        out += "guide " + std::to_string(row) + " " + std::to_string(col) + "\n";
    }
    out += std::string("ad ") + (ad ? "shown" : "none") + "\n";
    return out;
}

bool PlayScriptCommands::runDumpView(const zen::ScriptCommand& c, std::optional<zen::Vec2>&,
                                     std::string& error) {
    // viewText has an answer for every state ("none" where something is absent), so only the
    // writing can fail here.
    return writeWhole(c.args.at(0), viewText(), "the view", error);
}
