/*
 * Finds the item's sprite renderer on waking when level data set none.
 */
#include "rooms/PickableItem.h"

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace sh {

void PickableItem::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>(true);
}

}  // namespace sh
