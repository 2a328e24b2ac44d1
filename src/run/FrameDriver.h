#pragma once
// Something that drives or watches the frame loop of the program: an input script, a recording, a
// replay, the bot. The loop calls every driver around each frame, in the order they were given.
#include <cstdint>

namespace sh {

class Engine;

struct FrameInfo {
    std::int64_t frame = 0;  // 1 for the first frame of the process
    float dt = 1.f / 60.f;   // real seconds the frame stands for; a replay sets the recorded one
    bool draw = false;       // a driver wants this frame drawn (a screenshot follows it)
};

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before the frame runs: send its input, ask for drawing, fix its frame time.
    virtual void BeforeFrame(Engine& engine, FrameInfo& info) = 0;
    // After it ran: check, take screenshots, decide to stop.
    virtual void AfterFrame(Engine& engine, const FrameInfo& info) = 0;
    // At the end of the loop, for whatever reason it ended; returns the driver's exit code.
    virtual int Finish(Engine& /*engine*/, std::int64_t /*framesRun*/) { return exitCode; }

    bool finished = false;  // the loop stops after this frame
    int exitCode = 0;
};

}  // namespace sh
