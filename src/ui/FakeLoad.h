#pragma once
// The loading screen: fills its bar in about 6 s of game time, waits a moment, then hands over to the game
// under the scene-change cover. A player who has seen it through once may cut it short with a tap (or E,
// Enter, gamepad A) once the first second has gone.
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/PointerEvents.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Slider;
class GameObject;
class ChangeSceneEffect;

class FakeLoad : public Component, public IPointerClickHandler {
public:
    // Set to 1 the first time the bar is seen to its end.
    static constexpr const char* kSeenKey = "loading_seen";
    static constexpr float kFillRate = 16.6f;  // bar percent per second
    static constexpr float kSkipAfter = 1.f;   // seconds

    Ref<Slider> slider;
    LevelEvent onLoadFinish;
    Ref<GameObject> skipHint;  // optional: shown while a skip is allowed

    // The hand-over has begun (by the bar or a skip); later skips do nothing.
    bool finished() const { return done; }
    bool canSkip() const;
    void _skip();

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    Task load();
    void Finish();
    float t = 0;
    float shownFor = 0;
    bool returning = false;
    bool done = false;
};

// The game's one scene-change cover, or null before start-up has built it.
ChangeSceneEffect* SceneCover(Engine& engine);

}  // namespace sh
