// stillhouse: opens the window (or runs headless) and plays.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

// Turns the arguments after the program name into options and runs the game with them; a parse
// error goes to stderr with exit code 2, while help exits with 0.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = sh::ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "stillhouse: %s\n%s\n", error.c_str(), sh::UsageText());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", sh::UsageText());
        return 0;
    }
    return sh::RunGame(*cl);
}
