#include "rooms/VisibleItem.h"

#include "core/GamePlay.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/PlayerHands.h"
#include "rooms/Room.h"

namespace sh {

void VisibleItem::SetRoom(Room& r) {
    room = &r;
    playerRef = r.player.get();
}

void VisibleItem::Import(std::shared_ptr<FurniteStatus> inStatus) {
    Transform& g = GraphicsTransform();
    Transform* tex = g.childCount() > 0 ? g.GetChild(0) : nullptr;
    thisStatus = std::dynamic_pointer_cast<VisibleItemStatus>(inStatus);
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
    if (thisStatus->interacted) {
        if (Room* r = room.get())
            r->AVisibleItemHasRemoved(*this);
        else
            engine().scene().Destroy(&gameObject());
        return;
    }
    transform().SetPosition({thisStatus->posX, thisStatus->posY, 0});
    if (&g != &transform()) g.SetPosition({thisStatus->gPosX, thisStatus->gPosY, 0});
    if (tex) {
        tex->SetPosition({thisStatus->texPosX, thisStatus->texPosY, 0});
        tex->SetLocalEulerAngles({0, 0, thisStatus->texAngle});
    }
}

bool VisibleItem::CanInteract() const {
    Player* p = player();
    return thisStatus && !thisStatus->interacted && !(p && hands::IsPickingItem(*p));
}

void VisibleItem::Notifi(bool value) {
    GamePlay* gp = GamePlay::instance(engine());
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
    if (Player* p = player()) hands::PickVisibleItem(*p, *this);
    Furniture::Interact();
    if (Collider2D* c = col.get()) c->SetEnabled(false);
    onTakenEvt.Invoke();
}

void VisibleItem::OutOfRange() {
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
    Player* p = player();
    PickableItem* a = avatar.get();
    if (!p || !a || !thisStatus || !hands::PickItem(*p, *a)) return;
    thisStatus->Interact();
    VisibleItem::Notifi(false);
    if (Collider2D* c = col.get()) c->SetEnabled(false);
}

bool VisibleVitaminBottle::CanInteract() const {
    Player* p = player();
    return VisibleFlashlight::CanInteract() && !(p && hands::IsFullHealth(*p));
}

void VisibleVitaminBottle::Notifi(bool value) {
    VisibleItem::Notifi(value && CanInteract());
}

}  // namespace sh
