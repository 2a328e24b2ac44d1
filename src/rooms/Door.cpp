/*
 * Runs a room's exit door from lock to walk-through. Interact and trigger pushes both end in
 * playerGoThrough, either directly or after a key has flown to the lock and keyArrived has
 * unlocked the door. That method records the door as opened, then sends the player to the next
 * room or, in the last room, starts the ending sequence. The lock state and the saved opened flag
 * are separate: a steel door is saved as opened a second before its lock is released, a wooden one
 * only when the player goes through. The free functions at the top also serve the backward door.
 */
#include "rooms/Door.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/Extension.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/WorldText.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/RoomScreens.h"
#include "rooms/TrapDoor.h"

namespace sh {

bool PushesThrough(Vector2 controlDir, Vector2 right) {
    const float m = controlDir.magnitude();
    const float r = right.magnitude();
    // A weak push is refused, and so is a zero way, which would divide by zero below.
    if (m < 0.8f || r <= 0) return false;
    const float cosAngle = (controlDir.x * right.x + controlDir.y * right.y) / (m * r);
    // Compares cosines instead of angles: against a way of (1, 0), a push of (0.6, 0.8) gives 0.6,
    // above cos 60 = 0.5, and passes, while (0, 1) gives 0 and fails.
    return cosAngle > std::cos(60.f * Mathf::Deg2Rad);
}

bool AtFloorEdge(const Room& room, Vector2 pos, Vector2 way) {
    // Walking clamps the player onto the edge, so a small margin is enough.
    constexpr float kReach = 0.3f;
    // The limits are taken at the player's own y because the floor's width changes with depth.
    // With a right limit of 10, x = 9.8 counts as at the edge and 9.5 does not.
    const auto [lo, hi] = room.limitX(pos.y);
    if (way.x > 0) return pos.x >= hi - kReach;
    if (way.x < 0) return pos.x <= lo + kReach;
    return true;
}

PlayerHands* WantsThrough(Collider2D& other, bool busy, Vector2 way, const Room* edgeRoom) {
    PlayerHands* p = other.gameObject().GetComponentInParent<PlayerHands>();
    // The collider may belong to something other than the player, in which case no PlayerHands is
    // found among its parents.
    if (!p || busy || p->hidden() || p->pepsi() || p->goingThroughDoor()) return nullptr;
    if (!PushesThrough(p->controlDir(), way)) return nullptr;
    if (edgeRoom && !AtFloorEdge(*edgeRoom, p->position(), way)) return nullptr;
    return p;
}

Vector2 TriggerRight(const BoxCollider2D* trigger) {
    if (!trigger) return {1, 0};
    // A trigger turned by 90 degrees gives (0, 1), one turned by 180 gives (-1, 0).
    const float a = trigger->transform().eulerAngles().z * Mathf::Deg2Rad;
    return {std::cos(a), std::sin(a)};
}

void Door::Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}

void Door::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus_ = std::dynamic_pointer_cast<DoorStatus>(inStatus);
    // A restored door goes straight to its open look, without the sound or the delay that Unlock
    // adds.
    if (thisStatus_ && thisStatus_->opened) {
        locked_ = false;
        if (def.isWoodDoor) {
            Show(lockObj, false);
            Show(plateObj, false);
        } else if (SkeletonAnimation* s = skeleton.get()) {
            s->SetAnimation("open", false);
        }
    }
    if (!thisStatus_) thisStatus_ = std::make_shared<DoorStatus>();
    GameRun* gp = GameRun::instance(engine());
    // Room ids start at 0, so in a run of 100 rooms the last id is 99. This test comes after the
    // restore above, so the last door is locked again even if its status says opened.
    if (gp && room && gp->totalRooms() == room->roomId() + 1) {
        isFinalDoor_ = true;
        locked_ = true;
    }
}

std::string Door::RoomLabel(int roomId, int totalRooms, bool roomHasTrapDoor) {
    // The way out is marked even in a room that also has a trap door.
    if (roomId >= totalRooms - 1) return "Exit";
    if (roomHasTrapDoor) return {};
    // Id 4 is shown as number 5, padded to three digits.
    return Extension::ConvertToStt(roomId + 1, 3);
}

void Door::Start() {
    Show(lockObj, locked());
    if (WorldText* t = roomText.get()) {
        GameRun* gp = GameRun::instance(engine());
        Room* r = room ? room.get() : gameObject().GetComponentInParent<Room>();
        bool hasTrap = r && !r->gameObject().GetComponentsInChildren<TrapDoor>().empty();
        t->text = RoomLabel(r ? r->roomId() : 0, gp ? gp->totalRooms() : 1, hasTrap);
    }
}

bool Door::CanInteract() const {
    // The last door is held locked so that nothing but the walk-in opens it; it takes no key.
    return locked() && !isFinalDoor_ && thisStatus_ && !thisStatus_->interacted;
}

Vector2 Door::NoticePoint() const {
    const PlayerHands* p = player();
    const Room* r = room.get();
    if (!p || !r) return Furniture::NoticePoint();
    // The nearest point of the floor's edge in front of the door, at the player's depth.
    const Vector3 own = transform().position();
    const Vector2 at = p->position();
    const auto [lo, hi] = r->limitX(at.y);
    // With the door at x = 12 and a floor from -8 to 8 at the player's depth, the point is at x =
    // 8, which the player can reach.
    return {Mathf::Clamp(own.x, lo, hi), at.y};
}

void Door::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    // Refreshed whether the prompt opens or closes; playerGoThrough asks again if the answer is
    // still false.
    if (gp && room) hasNextRoom_ = gp->CheckNextRoomSpawned(room->roomId());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (locked() && value && def.isWoodDoor && !isFinalDoor_) {
        Vector3 p = lockObj ? lockObj->transform().position() : transform().position();
        n->Open(*this, {p.x, p.y});
    } else {
        n->Close(*this);
    }
}

void Door::Interact() {
    // The last door takes this path although locked() is true for it, because walking through is
    // what starts the ending.
    if (!locked() || isFinalDoor_) {
        Furniture::Interact();
        playerGoThrough();
        return;
    }
    PlayerHands* p = player();
    GameRun* gp = GameRun::instance(engine());
    const EPickable held = p ? p->HeldKind() : EPickable::Null;
    if (p && gp && (held == EPickable::Key || held == EPickable::Lockpick)) {
        Furniture::Interact();
        if (HintText* hint = tutText.get()) hint->_Disable(0);
        PickableItem* item = p->UseItem();
        // Set before the key starts its flight, so WantsThrough turns down further pushes until
        // the door has been dealt with.
        p->GoingThroughDoor(true);
        GameObject* lock = lockObj.get();
        // With no item or no lock to fly between, the flight is skipped and the door reacts as if
        // the key had landed.
        if (!item || !lock) {
            if (item) engine().scene().Destroy(&item->gameObject());
            keyArrived();
            return;
        }
        // Either object may be gone when the flight ends, so the callback looks both up through
        // Refs and removes the key even if the door no longer exists.
        Ref<Door> self = this;
        Ref<GameObject> key = &item->gameObject();
        // The flight runs on the run's manager, so the key still lands if the door's room goes inactive.
        GameCore::MoveTo(
            *gp, item->transform(), lock->transform(),
            [self, key] {
                Door* d = self.get();
                if (GameObject* k = key.get()) (d ? d->engine() : k->engine()).scene().Destroy(k);
                if (d) d->keyArrived();
            },
            2.f);
        return;
    }
    if (def.isWoodDoor)
        if (HintText* hint = tutText.get()) hint->ForcePlay(0, 2);
}

void Door::keyArrived() {
    Unlock();
    playerGoThrough();
}

void Door::OutOfRange() {
    Furniture::OutOfRange();
    if (HintText* hint = tutText.get()) hint->_Disable(0);
}

// A wooden door is free at once, so keyArrived can send the player through right after this. A
// steel door keeps its lock for one more second while it opens, and pushes before that do nothing.
void Door::Unlock() {
    GameRun* gp = GameRun::instance(engine());
    SoundManager* sm = SoundManager::instance(engine());
    if (def.isWoodDoor) {
        locked_ = false;
        Show(lockObj, false);
        if (sm && gp) sm->PlaySfx(gp->gameData().key2door, 0, 0.8f);
        return;
    }
    // Saved before the opening is over, so a door restored from this status is already open.
    if (thisStatus_) thisStatus_->opened = true;
    if (SkeletonAnimation* s = skeleton.get()) {
        auto entry = s->SetAnimation("open", false);
        if (entry) {
            entry->delay = 0.05f;
            entry->timeScale = def.animScale;
        }
    }
    Invoke([this] { canGoToSteelDoor(); }, 1.f);
    if (sm && gp) {
        Vector3 p = transform().position();
        sm->PlaySfxAPosition(gp->gameData().doorUp, {p.x, p.y}, 1.f, false, 40.f);
    }
}

void Door::canGoToSteelDoor() {
    locked_ = false;
    if (PlayerHands* p = player()) p->ActiveScan(true);
}

void Door::OnTriggerStay2D(Collider2D& other) {
    PlayerHands* p = WantsThrough(other, autoGo_, TriggerRight(trigger.get()), room.get());
    if (!p) return;
    // Also set when the push achieves nothing, as at a locked steel door. The trigger reports on
    // each physics step of contact, and without this one push would be handled many times.
    autoGo_ = true;
    if (!locked() || isFinalDoor_) {
        Furniture::Interact();
        playerGoThrough();
    } else if (def.isWoodDoor && CanInteract()) {
        // Pushing into a locked wooden door tries it as the prompt does: a held key opens it, else the
        // hint says what is missing (once, not again while it still shows).
        const EPickable held = p->HeldKind();
        HintText* hint = tutText.get();
        if (held == EPickable::Key || held == EPickable::Lockpick || !hint || !hint->playing()) Interact();
    }
    Invoke([this] { resetAutoGo(); }, 1.f);
}

void Door::playerGoThrough() {
    GameRun* gp = GameRun::instance(engine());
    Room* r = room.get();
    if (!gp || !r) return;
    if (!hasNextRoom_) hasNextRoom_ = gp->CheckNextRoomSpawned(r->roomId());
    r->DisableConnectTrapRooms();
    PlayerHands* p = player();
    if (p) p->GoingThroughDoor(true);
    goThroughEvt.Invoke();
    // Runs on the first passage only, so the plate and the opening sound are not repeated when the
    // player comes through again.
    if (thisStatus_ && !thisStatus_->opened) {
        thisStatus_->opened = true;
        if (def.isWoodDoor) {
            Show(plateObj, false);
            if (SoundManager* sm = SoundManager::instance(engine()))
                sm->PlaySfx(gp->gameData().woodDoorOpen, 0, 0.8f);
        }
    }
    // Has to come before the next-room test: the last room has no next one, and that test would
    // end the method here.
    if (isFinalDoor_) {
        StartSequence(exitFinalDoor(), "exitFinalDoor");
        return;
    }
    if (!hasNextRoom_) return;
    Room* target = gp->GetSpawnedRoom(*r, true);
    if (target && p)
        p->ExitCurrentRoom(*target, behindAnchor(), target->leftDoorBehindAnchor(),
                           target->leftDoorFrontAnchor());
}

Task Door::appring(float seconds) {
    for (float t = seconds; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Uninteract();
}

void Door::PlayerGoBack(PlayerHands& p) {
    const float d = Vector2::Distance(behindAnchor(), frontAnchor());
    // 4 units at speed 2 keep the door in interaction for 2 s; a speed of 0 gives no wait instead
    // of a division by zero.
    StartSequence(appring(p.movementSpeed() > 0 ? d / p.movementSpeed() : 0), "appring");
}

Task Door::exitFinalDoor() {
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = player();
    if (p) {
        p->GoingThroughDoor(true);
        p->FreezeInput(true);
    }
    // The status goes before the one-second wait, so it is already deleted while the door is still
    // opening.
    if (gp) gp->DeleteStatus();
    if (gp && gp->topUI) gp->topUI->SetActive(false);
    if (SkeletonAnimation* s = skeleton.get()) {
        if (auto e = s->SetAnimation("open", false)) e->timeScale = def.animScale;
        if (SoundManager* sm = SoundManager::instance(engine()); sm && gp) {
            Vector3 at = transform().position();
            sm->PlaySfxAPosition(gp->gameData().doorUp, {at.x, at.y}, 1.f, false, 40.f);
        }
    }
    co_await Seconds{1.f};
    canGoToSteelDoor();
    // The player walks out through the door; the victory follows once it has vanished.
    if (p) p->Exit100Doors(behindAnchor());
}

Vector2 Door::frontAnchor() const {
    Vector3 p = _frontAnchor ? _frontAnchor->transform().position() : transform().position();
    return {p.x, p.y};
}

Vector2 Door::behindAnchor() const {
    Vector3 p = exitPivot ? exitPivot->transform().position() : transform().position();
    return {p.x, p.y};
}

void Door::EditorSetLock(bool lockedValue, bool wood) {
    if (def.ignoreEditorSet) return;
    def.locked = lockedValue;
    // locked() prefers locked_ over the level data, so both are written; changing def alone would
    // have no effect on a door that was already locked or unlocked.
    locked_ = lockedValue;
    def.isWoodDoor = wood;
    if (HintText* hint = tutText.get()) hint->SetText(wood ? kKeyHint : "");
    Show(lockObj, locked());
    if (skeleton) skeleton->gameObject().SetActive(!wood);
    Show(woodDoor, wood);
}

}  // namespace sh
