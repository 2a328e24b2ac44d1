/*
 * Derives a sorting order from the object's world y on every Update and hands it to the sprite
 * renderer if there is one.
 */
#include "ui/SortingOrderByY.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace sh {

int SortingOrderByY::OrderFor(float worldY) {
    // The cast drops the fraction, so heights less than 0.1 apart can share an order.
    return -static_cast<int>(worldY * 10.f);
}

void SortingOrderByY::Start() {
    spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void SortingOrderByY::Update() {
    sortingOrder = OrderFor(transform().position().y);
    if (spriteRenderer) spriteRenderer->sortingOrder = sortingOrder;
}

}  // namespace sh
