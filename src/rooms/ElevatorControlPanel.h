#pragma once
// A panel that, once level data tells it the elevator is ready, opens the room's exit door half a second
// later.
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class GameObject;

class ElevatorControlPanel : public Component {
public:
    // Level data: the panel's two looks and its events.
    Ref<GameObject> busyObj;
    Ref<GameObject> readyObj;
    LevelEvent onReadyEvt;
    LevelEvent onOpenedEvt;

    // The Room among the panel's ancestors.
    Ref<Room> room;

    // Back to the busy look.
    void Restart();
    // The elevator has arrived: the ready look, a beep, and the exit door opens 0.5 s later.
    void _Ready();

    void Awake() override;
    void OnEnable() override { Restart(); }

private:
    Task ready();
};

}  // namespace sh
