/*
 * Searches the bookcase and deals with whatever it hides. PutItem fills the one slot in the
 * status, and Interact reads it to choose between an empty notice, a direct pickup and a throw
 * onto the floor. The slot is then cleared. Import has to run first, since PutItem writes to the
 * status without testing it.
 */
#include "rooms/BookCase.h"

#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/VisibleItem.h"

namespace sh {

namespace {
float Sign(float v) {
    return v < 0 ? -1.f : 1.f;
}
}  // namespace

void BookCase::Import(std::shared_ptr<FurniteStatus> inStatus) {
    // A null status or one of another type both cast to null, and the next line then starts a
    // fresh one.
    thisStatus = std::dynamic_pointer_cast<BookCaseStatus>(inStatus);
    if (!thisStatus) thisStatus = std::make_shared<BookCaseStatus>();
}

void BookCase::PutItem(EPickable itemType) {
    Furniture::PutItem(itemType);
    thisStatus->itemType = itemType;
}

// An empty bookcase is searched too, once: the player learns it holds nothing rather than guessing.
bool BookCase::CanInteract() const {
    return thisStatus && !thisStatus->interacted;
}

Vector2 BookCase::anchor() const {
    Vector3 p = notifiAnchor ? notifiAnchor->transform().position() : transform().position();
    return {p.x, p.y};
}

void BookCase::Notifi(bool value) {
    NotifiItemManager* n = thisStatus ? NotifiItemManager::Of(engine()) : nullptr;
    if (!n) return;
    if (value)
        n->Open(*this, anchor());
    else
        n->Close(*this);
}

Vector2 BookCase::ThrowTarget(float ratioY) const {
    Vector3 p = transform().position();
    // At (10, 3) with side (-1, -1) and ratioY 2, the item lands at (8, 2). A side x of 0 counts
    // as right, so the item always lands 2 units off sideways.
    const float side = static_cast<float>(furnitureDef.interactSide.x);
    return {p.x + 2.f * Sign(side), p.y + static_cast<float>(furnitureDef.interactSide.y) / ratioY * 2.f};
}

void BookCase::Interact() {
    Furniture::Interact();
    if (!thisStatus) return;
    if (thisStatus->itemType == EPickable::Null) {
        if (NotifiItemManager* n = NotifiItemManager::Of(engine())) n->ShowEmpty(anchor());
        return;
    }
    const EPickable kind = thisStatus->itemType;
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = player();
    if (gp && (kind == EPickable::Coin || kind == EPickable::Vitamin_Bottle)) {
        if (GameObject* made = gp->GetPickableItem(kind)) {
            made->transform().SetParent(&transform(), false);
            made->transform().SetLocalPosition({0, 0.3f, 0});
            made->transform().SetLocalScale({1, 1, 1});
            PickableItem* item = made->GetComponent<PickableItem>();
            // The pickup notice depends on PickItem returning true; an item the player does not
            // take is not announced.
            if (p && item && p->PickItem(*item))
                if (NotifiItemManager* n = NotifiItemManager::Of(engine())) n->ShowPickup(*item);
        }
    } else if (gp) {
        if (SoundManager* sm = SoundManager::instance(engine()))
            sm->PlaySfx(gp->gameData().itemPopOut, 0, 0.8f);
        const Vector2 at = anchor();
        // The sign is positive when the bookcase's anchor is to the right of the player, negative
        // when it is to the left.
        if (p) p->GetScared(Sign(at.x - p->position().x), 0.1f, false);
        GameObject* made = gp->GetVisibleItem(kind);
        VisibleItem* v = made ? made->GetComponent<VisibleItem>() : nullptr;
        if (v && room) {
            made->transform().SetParent(&transform(), false);
            v->ThrowInto(*room, *gp, {at.x, at.y, 0}, ThrowTarget(gp->def.ratioY));
        } else if (made) {
            // Without a room or a VisibleItem component there is nothing to throw, so the new
            // object is removed rather than left in the scene.
            engine().scene().Destroy(made);
        }
    }
    // Works from the copy in kind. The slot is emptied whichever branch ran, so another Interact
    // would take the empty path.
    ItemPicked(kind);
    thisStatus->itemType = EPickable::Null;
}

}  // namespace sh
