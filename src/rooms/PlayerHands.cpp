#include "rooms/PlayerHands.h"

#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "player/Player.h"
#include "rooms/PickableItem.h"
#include "rooms/VisibleItem.h"

namespace sh::hands {

EPickable HeldKind(const Player& p) {
    return p.thisStatus ? p.thisStatus->currentItem : EPickable::Null;
}

PickableItem* UseItem(Player& p) {
    if (p.thisStatus) p.thisStatus->currentItem = EPickable::Null;
    return nullptr;
}

bool PickItem(Player& p, PickableItem& item) {
    if (!item.isHoldableItem()) return true;
    if (!p.thisStatus || p.thisStatus->currentItem != EPickable::Null) return false;
    p.thisStatus->currentItem = item.itemType;
    return true;
}

void PickVisibleItem(Player& p, VisibleItem& item) {
    if (p.thisStatus && item.avatar) p.thisStatus->currentItem = item.avatar->itemType;
}

bool IsPickingItem(const Player&) {
    return false;
}
bool IsFullHealth(const Player& p) {
    return p.health >= p.maxHealth;
}
void ActiveScan(Player&, bool) {}
void FreezeInput(Player& p, bool value) {
    p.inputFrozen = value;
}
void Exit100Doors(Player& p, Vector2) {
    if (GamePlay* gp = GamePlay::instance(p.engine())) gp->Victory();
}

}  // namespace sh::hands
