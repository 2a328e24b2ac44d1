#pragma once
// Hand-written input for the program (`--script FILE`). One command a line; `#` starts a comment.
//
//   seed <n>                         the run's seed when the command line gives none (first lines only)
//   at <frame> <command>             the command happens at that frame (1 = the first frame) instead of
//                                    right after the one before; frames never go back
//   press <key>                      down for one frame, then up (2 frames)
//   hold <key> <frames>              down for that many frames, then up; D+W holds both
//   tap <x> <y>                      a finger down and up again (2 frames)
//   drag <x> <y> to <x> <y> over <frames>   a finger moved in a straight line, then lifted
//   wait <frames>
//   expect room <n> | room trap | state <name> | held <item> | screen <name> | prompt <name>
//   screenshot <file>                draws the frame before and saves it (PNG)
//   quit
//
// Keys are SDL key names (E, F, W, A, S, D, Return, Space, Left, Escape). Points are pixels of a 1920 x 1080
// screen, origin top-left. Checks (expect, screenshot, quit) look at the game as the frame before them left
// it. A failed expect prints what it found and ends the program with 1; a bad line is `file:line: what is
// wrong` and 2.
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "run/FrameDriver.h"

namespace sh {

struct ScriptStep {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Expect, Screenshot, Quit };
    Kind kind = Kind::Quit;
    std::int64_t frame = 1;  // input: sent before this frame; checks: run after it
    int line = 0;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    Vector2 point;
    std::string what, value;  // expect: what ("room", "state", ...) and the wanted value; screenshot: file
};

struct InputScript {
    std::string file;
    std::optional<std::uint64_t> seed;
    std::vector<ScriptStep> steps;  // in frame order
    std::int64_t lastFrame = 0;     // the frame after which the script has nothing left to do
};

// Reads a script; on a bad line returns nothing with `error` = "file:line: what is wrong".
std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& file,
                                            std::string& error);
std::optional<InputScript> LoadInputScript(const std::string& file, std::string& error);

class ScriptDriver : public FrameDriver {
public:
    explicit ScriptDriver(InputScript script) : script(std::move(script)) {}
    void BeforeFrame(Engine& engine, FrameInfo& info) override;
    void AfterFrame(Engine& engine, const FrameInfo& info) override;

private:
    bool Check(Engine& engine, const ScriptStep& step);
    InputScript script;
    std::size_t next = 0;
};

}  // namespace sh
