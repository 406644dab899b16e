// The program's command line: the desktop options plus --open, and the run they ask for.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class ViewCatalog;

class ZintraMain {
public:
    // Asking for the view list instead of a view: `--open list`.
    static constexpr const char* kListViews = "list";
    // A screenshot of an opened view waits for its pop-in unless --after says otherwise.
    static constexpr double kOpenScreenshotAfter = 1.0;

    // The exit code of a game started on a data folder another game holds.
    static constexpr int kAlreadyRunning = 3;

    // Runs the program on the arguments after its name and returns its exit code: 0, 1 when the
    // game fails or finds no assets (one log line naming the folders tried), 2 for a bad command
    // line (one line on `err`), kAlreadyRunning when another game holds the data folder (one line
    // on `err`; with a window, after the window closes).
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& version);

    // Removes "--open VIEW" from args into view. False, with error, when the name is missing or
    // --open is given twice.
    static bool takeOpenOption(std::vector<std::string>& args, std::optional<std::string>& view,
                               std::string& error);

    // Every view module's registration; a new module adds its call here.
    static void registerViews(ViewCatalog& catalog);
};
