/*
 * Passes room code's requests on to the Player. The header only forward-declares Player, so
 * callers can use these functions without its full definition. HeldKind adds a rule of its own,
 * turning an empty hand into Null.
 */
#include "rooms/PlayerHands.h"

#include "platform/Math.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/PickableItem.h"

namespace sh::hands {

EPickable HeldKind(const Player& p) {
    const PickableItem* held = p.currentHoldItem.get();
    return held ? held->itemType : EPickable::Null;
}

PickableItem* UseItem(Player& p) {
    return p.UseItem();
}
bool PickItem(Player& p, PickableItem& item, int fixedCoin) {
    return p.PickItem(item, fixedCoin);
}
void PickVisibleItem(Player& p, VisibleItem& item) {
    p.PickVisibleItem(item);
}
void TossHeldItem(Player& p, Vector3 landAt) {
    p.TossHeldItem(landAt);
}
bool IsPickingItem(const Player& p) {
    return p.isPickingItem;
}
bool IsFullHealth(const Player& p) {
    return p.isFullHealth();
}
void ActiveScan(Player& p, bool value) {
    p.ActiveScan(value);
}
void GetScared(Player& p, float dirX, float delay, bool jumpBack) {
    p.GetScared(dirX, delay, jumpBack);
}
Vector2 Position(const Player& p) {
    return p.position();
}

void FreezeInput(Player& p, bool value) {
    // The freeze is kept in two places, the state machine and the player's flag; the flag is set
    // even when there is no state machine.
    if (StateMachine* sm = p.stateMachine.get()) sm->Freeze(value);
    p.inputFrozen = value;
}

void Exit100Doors(Player& p, Vector2 disappearPos) {
    p.Exit100Doors(disappearPos);
}

}  // namespace sh::hands
