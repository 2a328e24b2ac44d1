#pragma once
// The end screen, after the run's last door: how many doors were passed, how long the run took in play,
// and the way home to a new run under a slow cover. The run's play time is counted here too, because
// this object stays awake for the whole game (its content is what shows and hides).
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Text;

class EndGameUI : public Component {
public:
    // Seconds of play of the current run, kept across restarts of the game.
    static constexpr const char* kRunSecondsKey = "run_seconds";

    Ref<GameObject> screen;  // the content; what the run shows at victory
    Ref<GameObject> gohomeBtn;
    Ref<Text> doorsText, timeText;

    static float runSeconds(Engine& engine);
    // A new run has begun: its clock starts from 0.
    static void ResetRunClock(Engine& engine);
    // "12:05" below an hour, "1:02:05" from there on.
    static std::string FormatTime(float seconds);

    void _GoHome();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Show();
    void StoreClock();
    bool wasShown = false;
    float unsaved = 0;
};

}  // namespace sh
