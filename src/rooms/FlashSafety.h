#pragma once
// Keeps the game's light flashes within the common photosensitivity guideline (no more than three flashes a
// second over a large part of the screen), and the player's "reduce flashing" setting, which turns flashes
// into soft pulses. The setting is stored with the other settings under "reduce_flashing": 1 on, 0 or
// missing off (off by default, unlike the sound settings).
namespace sh {

class Engine;

namespace flash {
// Seconds from the start of one flash to the start of the next: three a second at most.
constexpr float kMinGap = 0.34f;
// Strength kept of a flash, and seconds a pulse takes to rise, with reduce flashing on.
constexpr float kReducedStrength = 0.3f;
constexpr float kPulseRise = 0.25f;

bool ReduceFlashing(Engine& e);
void SetReduceFlashing(Engine& e, bool on);
}  // namespace flash

}  // namespace sh
