/*
 * A lever thrown once: its record remembers the throw, Import shows the matching position, and
 * Interact has the room open its door after a delay.
 */
#include "rooms/Switcher.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/GameObject.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/Room.h"

namespace sh {

void Switcher::ShowPosition(bool thrown) {
    if (GameObject* c = closeObj.get()) c->SetActive(!thrown);
    if (GameObject* o = openObj.get()) o->SetActive(thrown);
}

void Switcher::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = std::dynamic_pointer_cast<LockPartStatus>(inStatus);
    // A null record, or one that is not a LockPartStatus, is replaced by a fresh one, and the
    // positions stay as the level data set them.
    if (!thisStatus) {
        thisStatus = std::make_shared<LockPartStatus>();
        return;
    }
    ShowPosition(thisStatus->interacted);
}

bool Switcher::CanInteract() const {
    return thisStatus && !thisStatus->interacted;
}

void Switcher::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        Vector3 p = GraphicsTransform().position();
        n->Open(*this, {p.x, p.y});
    } else {
        n->Close(*this);
    }
}

void Switcher::Interact() {
    if (!thisStatus) return;
    thisStatus->Interact();
    Notifi(false);
    ShowPosition(true);
    // Only the unlocking waits 1 second; the sound and onSwitchEvt go off at once. A lever
    // restored as thrown does not repeat it.
    Invoke([this] { unlockDoor(); }, 1.f);
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().metalLever, 0, 0.8f);
    onSwitchEvt.Invoke();
}

void Switcher::unlockDoor() {
    if (Room* r = currentRoom()) r->UnlockDoor();
}

}  // namespace sh
