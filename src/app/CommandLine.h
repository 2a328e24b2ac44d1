#pragma once
// The program's arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sh {

struct CommandLine {
    bool headless = false;
    bool fullscreen = false;
    bool window = false;  // a window even when taking a screenshot (checks the accelerated path)
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string screenshot;
    std::int64_t atFrame = 1;
    // Debug: after the first frame, walk the player into this trap room (to look at it).
    std::optional<int> viewTrapRoom;
    std::optional<int> viewRoom;
    // A fresh run continued at this run position (the groups before it built as walking there would):
    // play starts in that room's doorway, as a run saved on arrival there would.
    std::optional<int> startRoom;
    bool checkData = false;
    bool verbose = false;
    bool help = false;
    std::string playSound;     // a clip name, or "list"
    std::string wav;           // with playSound: write the clip here instead of playing it
    std::string ads;           // how the house ads fill: "ok", "slow" or "fail"; empty is ok
    std::string remoteConfig;  // the remote values file instead of the data folder's
    // Playing by program.
    bool dumpState = false;    // the state as JSON on stdout at exit
    bool realtime = false;     // headless, but paced at 60 frames a second
    bool loading = false;      // the loading screen also in headless and scripted runs
    std::string script;        // hand-written input
    std::string record;        // write every input event here
    std::string replay;        // play a recording back and compare its digest
    std::string captureAudio;  // the loopback mix, as a WAV file
    bool bot = false;
    bool heedless = false;       // the bot walks on through every warning (to meet a monster's attack)
    std::vector<std::string> heedlessOf;  // kinds whose warnings alone the bot walks on through
    std::int64_t runs = 1;       // bot runs, seeds seed, seed + 1, ...
    std::int64_t timeLimit = 0;  // wall-clock seconds a bot run may take; 0 is no limit
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace sh
