// The game's own script commands: dumpboard writes out the board of the play screen, tapcell taps
// one of its cells, dumpview writes out what the player is looking at.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/sdl/SessionScript.h"

class FightLayer;

namespace zen {
class DesktopApp;
class Node;
}  // namespace zen

// Scripts see the board as the game holds it and tap its cells wherever the window has put
// them, so a driver program can play a level by reading the board and answering with a cell.
class PlayScriptCommands {
public:
    static constexpr const char* kDumpBoard = "dumpboard";
    static constexpr const char* kTapCell = "tapcell";
    static constexpr const char* kDumpView = "dumpview";

    // Adds the commands to the scripts the desktop runner plays.
    static void install(zen::DesktopApp& app);
    static zen::ScriptCommandShapes shapes();
    // Lines for the program's --help, in the style of the desktop options.
    static std::string usage();

    // The play screen shown in the running scene (under `root` when given); null when none.
    static FightLayer* findPlayScreen(zen::Node* root = nullptr);
    // Ten lines of ten cell codes (-1 empty, 0..9 colour, +10 coin, +20 chest), top row (row 9)
    // first, then "level N", "score N" and "target N".
    static std::string boardText(FightLayer& view);
    // Writes boardText to `path` (relative to the working directory) through a temporary file in
    // the same folder, so a reader never sees half a board. False with `error` on failure.
    static bool dumpBoard(const std::string& path, std::string& error);
    // The world (design) point at the centre of cell (row, col), row 0 at the bottom.
    static bool cellCentre(int row, int col, zen::Vec2& world, std::string& error);
    // What a driver program waits for before its next tap, one "what value" a line:
    //   screen CLASS        the view at the bottom of the stack (the home or play screen)
    //   popup CLASS|none    the view on top of it, if any (chests and tips over the stack too)
    //   button NAME X Y     one line for each named widget of the popup (else of the screen)
    //                       that takes taps now, with its centre in design units
    //   board ready|busy|none  whether the play screen's board takes a tap now
    //   guide ROW COL       while the first-play guide holds the board: a cell of its group
    //   ad shown|none       whether the host's ad covers the game
    static std::string viewText();

private:
    static bool runDumpBoard(const zen::ScriptCommand& c, std::optional<zen::Vec2>& tapAt,
                             std::string& error);
    static bool runTapCell(const zen::ScriptCommand& c, std::optional<zen::Vec2>& tapAt,
                           std::string& error);
    static bool runDumpView(const zen::ScriptCommand& c, std::optional<zen::Vec2>& tapAt,
                            std::string& error);
};
