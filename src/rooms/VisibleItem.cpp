/*
 * Handles items lying loose in a room: throwing them in, restoring them from their record, and
 * letting the player take them. A thrown item flies first and joins its room on landing. The
 * record holds the item's pose and whether it was taken, and CanInteract reads it to decide if the
 * item is still on offer. The flashlight and the vitamin bottle replace the carrying step with an
 * immediate use, and the bottle adds a check of the player's health.
 */
#include "rooms/VisibleItem.h"

#include "core/GameCore.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"

namespace sh {

namespace {
// The flying item is drawn one step in front of where its template puts it, and back on landing.
void RaiseSortingOrder(GameObject& o, int by) {
    // A relative change keeps the parts in order among themselves: 3 and 5 become 4 and 6 in
    // flight, and 3 and 5 again on landing.
    for (SpriteRenderer* s : o.GetComponentsInChildren<SpriteRenderer>(true)) s->sortingOrder += by;
}
}  // namespace

void VisibleItem::ThrowInto(Room& room, Component& host, Vector3 from, Vector2 landAt) {
    transform().SetPosition(from);
    RaiseSortingOrder(gameObject(), 1);
    // The item or the room may be gone before the landing, so the callback holds Refs and checks
    // both.
    Ref<VisibleItem> thrown = this;
    Ref<Room> home = &room;
    GameCore::JumpTo(
        host, transform(), landAt,
        [thrown, home] {
            VisibleItem* v = thrown.get();
            Room* r = home.get();
            if (!v) return;
            RaiseSortingOrder(v->gameObject(), -1);
            if (!r) return;
            v->transform().SetParent(&r->transform(), true);
            v->SetRoom(*r);
            r->VisibleItemPopOutSomeWhere(*v);
        },
        1.25f, 6.f, 0.f, true);
}

void VisibleItem::SetRoom(Room& r) {
    room = &r;
    playerRef = r.player();
}

void VisibleItem::Import(std::shared_ptr<FurniteStatus> inStatus) {
    Transform& g = GraphicsTransform();
    Transform* tex = g.childCount() > 0 ? g.GetChild(0) : nullptr;
    thisStatus = std::dynamic_pointer_cast<VisibleItemStatus>(inStatus);
    // Without a usable record, the pose the item has now becomes the record.
    if (!thisStatus) {
        thisStatus = std::make_shared<VisibleItemStatus>();
        if (PickableItem* a = avatar.get()) thisStatus->itemType = a->itemType;
        Vector3 p = transform().position(), gp = g.position();
        thisStatus->posX = p.x;
        thisStatus->posY = p.y;
        thisStatus->gPosX = gp.x;
        thisStatus->gPosY = gp.y;
        if (tex) {
            Vector3 t = tex->position();
            thisStatus->texPosX = t.x;
            thisStatus->texPosY = t.y;
            thisStatus->texAngle = tex->localEulerAngles().z;
        }
        return;
    }
    // An item already taken must not appear again; the room removes it if one is known, otherwise
    // it is destroyed here.
    if (thisStatus->interacted) {
        if (Room* r = room.get())
            r->AVisibleItemHasRemoved(*this);
        else
            engine().scene().Destroy(&gameObject());
        return;
    }
    // These are world positions, and moving a parent moves its children, so the order runs from
    // the item to its graphics to the texture.
    transform().SetPosition({thisStatus->posX, thisStatus->posY, 0});
    if (&g != &transform()) g.SetPosition({thisStatus->gPosX, thisStatus->gPosY, 0});
    if (tex) {
        tex->SetPosition({thisStatus->texPosX, thisStatus->texPosY, 0});
        tex->SetLocalEulerAngles({0, 0, thisStatus->texAngle});
    }
}

bool VisibleItem::CanInteract() const {
    PlayerHands* p = player();
    return thisStatus && !thisStatus->interacted && !(p && p->isPickingItem());
}

void VisibleItem::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        Vector3 p = avatar ? avatar->transform().position() : transform().position();
        n->Open(*this, {p.x, p.y});
    } else {
        n->Close(*this);
    }
}

void VisibleItem::Interact() {
    if (PlayerHands* p = player()) {
        if (NotifiItemManager* n = NotifiItemManager::Of(engine()); n && avatar) n->ShowPickup(*avatar);
        p->PickVisibleItem(*this);
    }
    Furniture::Interact();
    if (Collider2D* c = col.get()) c->SetEnabled(false);
    onTakenEvt.Invoke();
}

void VisibleItem::OutOfRange() {
    // An item already taken, or one in reach while the player is busy picking, does not pass this
    // on to the base class.
    if (CanInteract()) Furniture::OutOfRange();
}

}  // namespace sh

namespace sh {

bool VisibleFlashlight::CanInteract() const {
    return thisStatus && !thisStatus->interacted;
}

void VisibleFlashlight::Notifi(bool value) {
    VisibleItem::Notifi(value);
}

void VisibleFlashlight::Interact() {
    PlayerHands* p = player();
    PickableItem* a = avatar.get();
    // PickItem comes last because it has an effect: it must not run unless the other checks pass.
    // If it refuses, the flashlight stays on the floor, still usable.
    if (!p || !a || !thisStatus || !p->PickItem(*a)) return;
    if (NotifiItemManager* n = NotifiItemManager::Of(engine())) n->ShowPickup(*a);
    thisStatus->Interact();
    VisibleItem::Notifi(false);
    if (Collider2D* c = col.get()) c->SetEnabled(false);
}

bool VisibleVitaminBottle::CanInteract() const {
    PlayerHands* p = player();
    return VisibleFlashlight::CanInteract() && !(p && p->isFullHealth());
}

void VisibleVitaminBottle::Notifi(bool value) {
    // At full health a request to show the prompt becomes a request to close it.
    VisibleItem::Notifi(value && CanInteract());
}

}  // namespace sh
