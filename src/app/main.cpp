// The desktop program: reads the command line and runs the game in a window (or headless).
#include <iostream>
#include <string>
#include <vector>

#include "app/ZintraMain.h"

int main(int argc, char** argv) {
    return ZintraMain::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                           ZINTRA_VERSION);
}
