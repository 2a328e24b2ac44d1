#pragma once
// The few player operations the room pieces need, in one place: what the player holds, taking it out of the
// hand, picking items up, the scan and the input freeze.
#include "core/GameTypes.h"

namespace sh {

class Player;
class PickableItem;
class VisibleItem;
struct Vector2;
struct Vector3;

namespace hands {
// The kind of the item in the player's hand, Null when empty.
EPickable HeldKind(const Player& p);
// Takes the held item out of the player's hand; its object, or null when the hand held none.
PickableItem* UseItem(Player& p);
// The player takes `item`; false when it cannot carry it now (the item stays where it is). A coin adds
// `fixedCoin` coins, or a drawn amount with 0.
bool PickItem(Player& p, PickableItem& item, int fixedCoin = 0);
void PickVisibleItem(Player& p, VisibleItem& item);
// The held item is thrown to the floor at `landAt` (world), where it lies as a loose item.
void TossHeldItem(Player& p, Vector3 landAt);
bool IsPickingItem(const Player& p);
bool IsFullHealth(const Player& p);
void ActiveScan(Player& p, bool value);
// The player starts; dirX is the side the fright comes from (-1 left, +1 right), delay in seconds.
void GetScared(Player& p, float dirX, float delay, bool jumpBack);
Vector2 Position(const Player& p);
void FreezeInput(Player& p, bool value);
void Exit100Doors(Player& p, Vector2 disappearPos);
}  // namespace hands

}  // namespace sh
