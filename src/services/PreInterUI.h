#pragma once
// The short notice before an interstitial: it pauses the game (time scale 0) for `duration` seconds of real
// time, resumes it and runs the action that shows the ad, then hides itself a second later unless the ad's
// handlers hid it first.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;

class PreInterUI : public Component {
public:
    float duration = 1;       // seconds of real time; level data
    Ref<GameObject> overlay;  // the full-screen notice; level data

    void Show(std::function<void()> action);
    // Hides the notice and ends its sequence.
    void Disable();
    bool showing() const;

private:
    Task Run(std::function<void()> action);
    SequenceHandle running;
};

}  // namespace sh
