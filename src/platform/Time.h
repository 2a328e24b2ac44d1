#pragma once
// Frame time of one engine instance. All values in seconds.
#include <cstdint>

namespace sh {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // Longest scaled step a single frame may take, so a stall does not teleport the game.
    static constexpr float kMaximumDeltaTime = 0.1f;

    // Scaled time of this frame; inside a fixed step it is the fixed step.
    float deltaTime() const { return inFixedStep ? kFixedDeltaTime : delta; }
    float unscaledDeltaTime() const { return unscaledDelta; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled time since the engine started.
    double time() const { return scaledTime; }
    // Unscaled time since the engine started.
    double realtimeSinceStartup() const { return realTime; }
    double unscaledTime() const { return realTime; }
    std::int64_t frameCount() const { return frames; }
    float timeScale() const { return timeScaleValue; }
    // 0 stops fixed steps, scaled countdowns and scaled tweens; negative values are treated as 0.
    void SetTimeScale(float s) { timeScaleValue = s < 0 ? 0 : s; }
    bool inFixedTimeStep() const { return inFixedStep; }

    // Engine use: begin a frame that took `unscaled` seconds of real time.
    void BeginFrame(float unscaled);
    void SetInFixedStep(bool v) { inFixedStep = v; }

private:
    float delta = 0, unscaledDelta = 0, timeScaleValue = 1;
    double scaledTime = 0, realTime = 0;
    std::int64_t frames = 0;
    bool inFixedStep = false;
};

}  // namespace sh
