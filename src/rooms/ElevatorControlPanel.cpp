/*
 * Switches the panel between its busy and ready looks and, after a pause, reports the elevator to
 * the room. Each enabling of the component goes back to busy.
 */
#include "rooms/ElevatorControlPanel.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/GameObject.h"
#include "rooms/Room.h"

namespace sh {

void ElevatorControlPanel::Awake() {
    room = gameObject().GetComponentInParent<Room>();
}

void ElevatorControlPanel::Restart() {
    if (GameObject* b = busyObj.get()) b->SetActive(true);
    if (GameObject* r = readyObj.get()) r->SetActive(false);
}

void ElevatorControlPanel::_Ready() {
    StartSequence(ready(), "ready");
}

Task ElevatorControlPanel::ready() {
    // Raised first, so its listeners run while the busy look is still showing.
    onReadyEvt.Invoke();
    if (GameObject* b = busyObj.get()) b->SetActive(false);
    if (GameObject* r = readyObj.get()) r->SetActive(true);
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().elevatorBip, 0, 1.f);
    co_await Seconds{0.5f};
    if (Room* r = room.get()) r->ElevatorReady();
    // Raised even when no room was found, after the room has been told.
    onOpenedEvt.Invoke();
}

}  // namespace sh
