#pragma once
// Lightning outside: a strike every 7 to 15 seconds flashes through the windows of the room the player is in,
// one to three times, and is followed by thunder, louder the sooner it comes. Flashes keep at least
// flash::kMinGap apart; with reduce flashing they are soft, dimmer pulses.
#include <vector>

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/Sequence.h"

namespace sh {

class Room;

class Weather : public Component {
public:
    // Run time.
    float strikeDelay = 0;  // seconds to the next strike
    SequenceHandle runningStrike;
    // Strikes so far and the last thunder's volume (for the debug overlay and tests).
    int strikes = 0;
    float lastThunderVolume = 0;

    // A run starts: the strike under way, if any, stops.
    void Restart();
    void ThunderStrike();

    void Update() override;

private:
    // The weather's own stream: strikes must not shift the draws of the run (its rooms, items, monsters).
    Random sky{0x5701a7e5ull};
    Task thunderStrike(int angleId, std::vector<float> strengths);
};

}  // namespace sh
