#pragma once
// Everything the program does before its first frame, shared with the scenario tests: the display,
// renderer, input and sound systems, the synthesised sounds, the checked game data, then the game itself.
#include <string>

namespace sh {

class Engine;

struct StartupOptions {
    bool headless = false;
    bool fullscreen = false;
    int width = 1920, height = 1080;  // offscreen size when headless, pixels
    // The loading screen comes first and hands over to the game; without it play starts at home at once.
    bool loading = false;
};

// Returns an empty string when the game is ready, else what stopped it ("file: field: what is wrong").
std::string StartGame(Engine& engine, const StartupOptions& options);

}  // namespace sh
