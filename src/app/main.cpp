// The desktop program: reads the command line and runs the game in a window (or headless).
#include <cstdio>
#include <string>
#include <vector>

#include "app/ZintraApp.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/DesktopOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zen::DesktopOptions options;
    std::string error;
    if (!zen::DesktopOptions::parse(args, options, error)) {
        std::fprintf(stderr, "zintra: %s\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(zen::DesktopOptions::usage("zintra").c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("zintra %s\n", ZINTRA_VERSION);
        return 0;
    }
    ZintraApp app;
    zen::DesktopApp desktop(options);
    return desktop.run(app);
}
