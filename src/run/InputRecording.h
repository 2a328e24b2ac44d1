#pragma once
// Frame-exact recordings of play (`--record FILE`, `--replay FILE`): every input event (keys, gamepad,
// pointer and finger, window focus) with its frame, each frame's time where it changes, the seed, the
// screen size, the calendar time, the saves the session started from and a digest of the game data; at the
// end, the frame count and the state digest the session ended with. A replay rebuilds that start, feeds the
// events back at their frames and compares its own digest at the recorded end.
//
// The file is text, one record a line:
//   stillhouse-recording 1
//   seed <n> | data <digest> | screen <w> <h> | clock <unix seconds> | save <file> <hex bytes>
//   dt <frame> <float bits, hex>
//   key <frame> down|up <scancode>
//   pad <frame> added|removed <which> | pad <frame> axis <which> <axis> <value> |
//   pad <frame> button <which> <button> down|up
//   window <frame> <SDL window event number>
//   pointer <frame> down|move|up|cancel <id> <x> <y>   (x, y: fractions of the screen)
//   end <frames> <digest>
#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/EventSystem.h"
#include "run/FrameDriver.h"

namespace sh {

// A digest of every file under the read-only data folder (names and bytes): a recording made with other
// level data cannot replay.
std::uint64_t DataDigest(const std::string& resourceFolder);
std::string Hex(std::uint64_t v);

struct RecordedEvent {
    std::int64_t frame = 0;
    enum class Kind { Sdl, Pointer, FrameTime } kind = Kind::Sdl;
    SDL_Event sdl{};
    PointerKind pointer = PointerKind::Down;
    int pointerId = 0;
    Vector2 at;  // fractions of the screen
    float dt = 0;
};

struct Recording {
    std::uint64_t seed = 0;
    std::uint64_t dataDigest = 0;
    int width = 1920, height = 1080;
    std::int64_t clock = 0;
    std::vector<std::pair<std::string, std::string>> saves;  // file name in the data folder, bytes
    std::vector<RecordedEvent> events;                       // in frame order
    std::int64_t frames = 0;
    std::uint64_t digest = 0;
    bool ended = false;
};

// Calendar days follow game time from a fixed start (unix seconds), so a recorded session and its replay
// see the same days.
void FixClock(Engine& engine, std::int64_t startSeconds);

// On a bad file returns nothing with `error` = "file:line: what is wrong".
std::optional<Recording> LoadRecording(const std::string& file, std::string& error);
// The save files of a data folder a session depends on (run, wallet, settings), for a recording's start.
std::vector<std::pair<std::string, std::string>> ReadSaves(const std::string& dataFolder);

class InputRecorder : public FrameDriver {
public:
    // Starts listening; `start` holds the seed, screen, clock and saves already filled in.
    InputRecorder(Engine& engine, std::string file, Recording start);
    ~InputRecorder() override;
    void BeforeFrame(Engine& engine, FrameInfo& info) override;
    void AfterFrame(Engine&, const FrameInfo&) override {}
    // Writes the file with the end line; 1 when it cannot be written.
    int Finish(Engine& engine, std::int64_t framesRun) override;

private:
    void OnSdl(const SDL_Event& e);
    Engine& engine;
    std::string file;
    Recording rec;
    std::int64_t frame = 1;
    float lastDt = -1;
    ListenerId sdlListener = 0;
};

class InputReplayer : public FrameDriver {
public:
    InputReplayer(std::string file, Recording recording) : file(std::move(file)), rec(std::move(recording)) {}
    void BeforeFrame(Engine& engine, FrameInfo& info) override;
    void AfterFrame(Engine& engine, const FrameInfo& info) override;
    int Finish(Engine& engine, std::int64_t framesRun) override;

private:
    std::string file;
    Recording rec;
    std::size_t next = 0;
    float dt = 1.f / 60.f;
    bool compared = false;
};

}  // namespace sh
