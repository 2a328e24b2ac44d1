#pragma once
// The device's vibration. Phones buzz; on a desktop a gamepad's rumble stands in once it is wired to
// `rumble`; until then a request is a log line.
#include <functional>

#include "platform/Engine.h"

namespace sh {

class Haptics : public EngineSystem {
public:
    explicit Haptics(Engine& engine) : engine(engine) {}
    // Milliseconds.
    void Vibrate(int milliseconds);
    std::function<void(int milliseconds)> rumble;
    int requests = 0;
    int lastMilliseconds = 0;

private:
    Engine& engine;
};

}  // namespace sh
