/*
 * Takes the item the player holds when its kind equals keyType, records that kind and moves the
 * object to placeParent. On arrival the installed callback plays the sound, has the room check its
 * lock system and fires the event. Import of a filled record attaches the item directly, with none
 * of these three steps.
 */
#include "rooms/LockPart.h"

#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"

namespace sh {

void LockPart::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = std::dynamic_pointer_cast<LockPartStatus>(inStatus);
    if (!thisStatus) {
        thisStatus = std::make_shared<LockPartStatus>();
        return;
    }
    if (thisStatus->placeItem == EPickable::Null) return;
    thisStatus->Interact();
    GameRun* gp = GameRun::instance(engine());
    GameObject* item = gp ? gp->GetPickableItem(thisStatus->placeItem) : nullptr;
    if (item && placeParent) {
        item->transform().SetParent(&placeParent->transform(), false);
        item->transform().SetLocalPosition({0, 0, 0});
        item->transform().SetLocalScale({1, 1, 1});
    }
}

bool LockPart::CanInteract() const {
    PlayerHands* p = player();
    return thisStatus && !thisStatus->interacted && p && p->HeldKind() == keyType;
}

void LockPart::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        Vector3 p = placeParent ? placeParent->transform().position() : transform().position();
        n->Open(*this, {p.x, p.y - 0.5f});
    } else {
        n->Close(*this);
    }
}

void LockPart::Interact() {
    // Marks the record first, so CanInteract is already false while the item is still on its way.
    Furniture::Interact();
    PlayerHands* p = player();
    GameRun* gp = GameRun::instance(engine());
    if (!p || !gp || !thisStatus) return;
    // Read before UseItem takes the item, because the lookup by kind below needs it when no object
    // comes back.
    thisStatus->placeItem = p->HeldKind();
    PickableItem* held = p->UseItem();
    GameObject* item = held ? &held->gameObject() : gp->GetPickableItem(thisStatus->placeItem);
    // The plate may be gone by the time the move ends, so the callback holds a Ref and tests it.
    Ref<LockPart> self = this;
    auto installed = [self] {
        LockPart* part = self.get();
        if (!part) return;
        GameRun* g = GameRun::instance(part->engine());
        if (SoundManager* sm = SoundManager::instance(part->engine()); sm && g)
            sm->PlaySfx(g->gameData().itemPlace, 0, 0.8f);
        if (Room* r = part->currentRoom()) r->CheckUnlockSystem();
        part->onInstallEvt.Invoke();
    };
    // With nothing to move or nowhere to put it, the installation completes at once.
    if (item && placeParent)
        GameCore::MoveTo(*gp, item->transform(), placeParent->transform(), installed, 2.f);
    else
        installed();
}

void LockPart::OutOfRange() {
    if (CanInteract()) Furniture::OutOfRange();
}

}  // namespace sh
