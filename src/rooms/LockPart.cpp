#include "rooms/LockPart.h"

#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/PlayerHands.h"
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
    return thisStatus && !thisStatus->interacted && p && hands::HeldKind(*p) == keyType;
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
    GamePlay* gp = GamePlay::instance(engine());
    if (!p || !gp || !thisStatus) return;
    thisStatus->placeItem = hands::HeldKind(*p);
    PickableItem* held = hands::UseItem(*p);
    GameObject* item = held ? &held->gameObject() : gp->GetPickableItem(thisStatus->placeItem);
    Ref<LockPart> self = this;
    auto installed = [self] {
        LockPart* part = self.get();
        if (!part) return;
        GamePlay* g = GamePlay::instance(part->engine());
        if (SoundManager* sm = SoundManager::instance(part->engine()); sm && g)
            sm->PlaySfx(g->gameData().itemPlace, 0, 0.8f);
        if (Room* r = part->currentRoom()) r->CheckUnlockSystem();
        part->onInstallEvt.Invoke();
    };
    if (item && placeParent)
        GameCore::MoveTo(*gp, item->transform(), placeParent->transform(), installed, 2.f);
    else
        installed();
}

void LockPart::OutOfRange() {
    if (CanInteract()) Furniture::OutOfRange();
}

}  // namespace sh
