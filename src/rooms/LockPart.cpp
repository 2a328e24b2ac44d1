#include "rooms/LockPart.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/NotifiItemManager.h"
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
    GamePlay* gp = GamePlay::instance(engine());
    GameObject* item = gp ? gp->GetPickableItem(thisStatus->placeItem) : nullptr;
    if (item && placeParent) {
        item->transform().SetParent(&placeParent->transform(), false);
        item->transform().SetLocalPosition({0, 0, 0});
        item->transform().SetLocalScale({1, 1, 1});
    }
}

bool LockPart::CanInteract() const {
    Player* p = player();
    return thisStatus && !thisStatus->interacted && p && p->thisStatus &&
           p->thisStatus->currentItem == keyType;
}

void LockPart::Notifi(bool value) {
    GamePlay* gp = GamePlay::instance(engine());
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
    Furniture::Interact();
    Player* p = player();
    if (p && p->thisStatus) {
        thisStatus->placeItem = p->thisStatus->currentItem;
        p->thisStatus->currentItem = EPickable::Null;
    }
    // The item's flight to the plate comes with the player's item handling; until then it lands at once.
    GamePlay* gp = GamePlay::instance(engine());
    if (gp) {
        if (GameObject* item = gp->GetPickableItem(thisStatus->placeItem); item && placeParent) {
            item->transform().SetParent(&placeParent->transform(), false);
            item->transform().SetLocalPosition({0, 0, 0});
        }
        if (SoundManager* sm = SoundManager::instance(engine()))
            sm->PlaySfx(gp->gameData().itemPlace, 0, 0.8f);
    }
    if (room) room->CheckUnlockSystem();
    onInstallEvt.Invoke();
}

void LockPart::OutOfRange() {
    if (CanInteract()) Furniture::OutOfRange();
}

}  // namespace sh
