/*
 * Holds the player's body and condition during a run and ties them to the state machine, rooms,
 * furniture, items and lamp. Move and Look turn input into facing and velocity; CheckMove then
 * keeps the position on the floor, scales the body for its depth, passes the velocity to the
 * rigidbody and scans for furniture. Health, position, room and held item are mirrored into a
 * shared status record, from which InportData restores a resumed run. The flags pepsi_, hidden_
 * and throughDoor decide which hits, scares and moves get through, so code that begins or ends
 * such a condition must keep them right.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameManager.h"
#include "core/GameRun.h"
#include "core/UserData.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Rigidbody2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "player/DeathScreen.h"
#include "player/FlashLight.h"
#include "player/StateMachine.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Furniture.h"
#include "rooms/MonsterBase.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"

namespace sh {

namespace {

// Zero counts as positive, so the result can serve as a facing direction.
float SignOf(float v) {
    return v < 0 ? -1.f : 1.f;
}

SoundManager* Sound(Engine& e) {
    return SoundManager::instance(e);
}

void Play(Engine& e, const AudioClipPtr& clip, float volume) {
    if (SoundManager* s = Sound(e); s && clip) s->PlaySfx(clip, 0, volume);
}

void Vibrate(Engine& e, int ms) {
    if (SoundManager* s = Sound(e)) s->Vibrate(ms);
}

}  // namespace

Vector2 Player::position() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

void Player::Awake() {
    if (!col) col = gameObject().GetComponent<BoxCollider2D>();
    // The body starts at the unscaled size; ApplyScale later derives the scaled one from the same
    // definition.
    if (BoxCollider2D* c = col.get()) c->size = def.originColSize;
    boxSize_ = def.originColSize;
    if (!flashLight) flashLight = gameObject().GetComponentInChildren<FlashLight>(true);
    if (!stateMachine) stateMachine = gameObject().GetComponent<StateMachine>();
    // The game data's obstacles (installed before any Awake).
    if (PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>())
        if (GameRun* gp = GameRun::instance(engine()))
            obstacleLM_ = pw->GetMask(gp->gameData().obstacleLM.layers);
    lungHealth_ = def.lungCapacity;
    currentHealth_ = def.maxHealth;
}

// ---- walking ----

void Player::Move(Vector2 direction) {
    if (pepsi_) return;
    // Kept even on the way through a door, where the input below changes the facing but moves
    // nothing.
    controlDir_ = direction;
    if (throughDoor) {
        Look(direction);
        return;
    }
    if (direction.x + direction.y != 0) lookDir_ = direction;
    // A zero component leaves the old sign, so walking straight up or down does not turn the
    // player round.
    if (direction.x != 0) axisDir_.x = direction.x < 0 ? -1 : 1;
    if (direction.y != 0) axisDir_.y = direction.y < 0 ? -1 : 1;
    if (Room* r = currentRoom_.get()) ratio_ = r->GetSpaceRatio(position().y);
    // A carried item (0.9) at a space ratio of 0.8 leaves 0.72 of the movement speed.
    const float k = movementRatio_ * ratio_ * def.movementSpeed;
    // Vertical speed is shortened by the tilt of the view: at 60 degrees the factor is 1 - 0.5,
    // half the horizontal speed.
    velocity = {k * direction.x, k * direction.y * (1 - std::cos(def.tiltAngle * Mathf::Deg2Rad))};
}

void Player::Look(Vector2 direction) {
    if (pepsi_) return;
    lookDir_ = direction;
    // Unlike in Move, a zero component becomes 1 here, so looking along (-1, 0) gives the axis
    // (-1, 1).
    axisDir_ = {direction.x < 0 ? -1 : 1, direction.y < 0 ? -1 : 1};
    velocity = {0, 0};
    if (GameObject* g = graphic.get()) {
        Vector3 s = g->transform().localScale();
        // The sign mirrors the graphic and the ratio keeps its depth size; y and z stay as they
        // were.
        s.x = ratio_ * static_cast<float>(axisDir_.x);
        g->transform().SetLocalScale(s);
        scale = s;
    }
}

void Player::Stop() {
    // The field is cleared along with the body, because CheckMove copies it to the body and would
    // set the player going again.
    velocity = {0, 0};
    if (Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>()) body->velocity = {0, 0};
}

void Player::ApplyScale() {
    if (BoxCollider2D* c = col.get()) {
        // Computed from the original size, so repeated calls do not shrink the collider further.
        c->size = def.originColSize * ratio_;
        boxSize_ = c->size;
    }
    // Just x carries the facing sign, which mirrors the graphic without turning it upside down.
    scale = {ratio_ * static_cast<float>(axisDir_.x), ratio_, ratio_};
    if (GameObject* g = graphic.get()) g->transform().SetLocalScale(scale);
}

Player::Floor Player::WalkableFloor() const {
    Floor f;
    Room* r = currentRoom_.get();
    GameRun* gp = r ? GameRun::instance(engine()) : nullptr;
    // Without a room or a run the default Floor comes back; LimitPos checks for both before it
    // asks.
    if (!gp) return f;
    const GameData& d = gp->gameData();
    const float roomY = r->transform().position().y;
    // Furniture stands against the wall with its feet at 2.25 below the room's centre, in front of the
    // floor's back edge; feet behind that line would draw the player behind the furniture.
    constexpr float kWallFurnitureLine = -2.25f, kFeetMargin = 0.05f;
    f.front = roomY + d.romRangeY.x;
    // The furniture line and its margin put the back edge no higher than 2.30 below the room's
    // centre: a range end of -2 becomes -2.30, while -2.5 stays.
    f.back = roomY + std::min(d.romRangeY.y, kWallFurnitureLine - kFeetMargin);
    // The side limits depend on the height, so y is clamped before they are asked for.
    const float y = Mathf::Clamp(position().y, f.front, f.back);
    std::tie(f.left, f.right) = r->limitX(y);
    return f;
}

void Player::LimitPos() {
    if (!currentRoom_.get() || !GameRun::instance(engine())) return;
    const Floor f = WalkableFloor();
    Vector2 p = position();
    p.y = Mathf::Clamp(p.y, f.front, f.back);
    p.x = Mathf::Clamp(p.x, f.left, f.right);
    // The transform is written just when clamping changed something.
    if (p != position()) transform().SetPosition({p.x, p.y, 0});
}

void Player::CheckMove() {
    if (pepsi_) return;
    // The position is corrected first, because the ratio and the scale below are taken from the
    // resulting y.
    LimitPos();
    if (Room* r = currentRoom_.get()) ratio_ = r->GetSpaceRatio(position().y);
    ApplyScale();
    if (!rb) rb = gameObject().GetComponent<Rigidbody2D>();
    // Move and Look set just the field; the body gets its speed here.
    if (Rigidbody2D* body = rb.get()) body->velocity = velocity;
    if (thisStatus_) {
        thisStatus_->posX = position().x;
        thisStatus_->posY = position().y;
    }
    // In a doorway the scan rests, so no furniture is announced during the walk.
    if (scanning_ && !throughDoor) ScanItem();
}

void Player::SetPos(Vector2 pos) {
    transform().SetPosition({pos.x, pos.y, 0});
    // The ratio follows the new height at once, but the position is neither clamped nor recorded
    // here; ExitCurrentRoom, for one, writes the record itself.
    if (Room* r = currentRoom_.get()) ratio_ = r->GetSpaceRatio(pos.y);
    ApplyScale();
}

// ---- the furniture ----

void Player::ScanItem() {
    Room* r = currentRoom_.get();
    if (!r) return;
    Furniture* f = r->ScanItem(lastScanFurniture.get(), lastInteractedFurniture.get());
    // This is what Interact will act on; null means there is nothing to use.
    currentFurniture_ = f;
    // The same piece as last time needs no second notice.
    if (f == lastScanFurniture.get()) return;
    if (f) {
        // Newly found furniture is announced, the former piece is told it is out of range, and the
        // new one takes its place.
        f->Notifi(true);
        if (Furniture* last = lastScanFurniture.get()) last->OutOfRange();
        lastScanFurniture = f;
        return;
    }
    if (Furniture* last = lastScanFurniture.get()) {
        // With nothing found, a piece that can still be used loses its notice but stays
        // remembered; one that cannot is let go once it reports being out of range.
        if (last->CanInteract())
            last->Notifi(false);
        else if (last->OutRange()) {
            last->OutOfRange();
            lastScanFurniture = nullptr;
        }
    }
    // The piece last interacted with is tracked apart from the last scanned one and follows the
    // same two rules.
    if (Furniture* li = lastInteractedFurniture.get()) {
        if (li->CanInteract())
            li->Notifi(false);
        else if (li->OutRange()) {
            li->OutOfRange();
            lastInteractedFurniture = nullptr;
        }
    }
}

void Player::Interact() {
    Furniture* f = currentFurniture_.get();
    if (!f) return;
    // Turns the player horizontally towards the furniture and, through Look, brings the velocity
    // to zero.
    Look({SignOf(f->transform().position().x - position().x), 0});
    // The earlier piece is closed before the new one reacts; using the same piece again leaves it
    // open.
    if (Furniture* old = lastInteractedFurniture.get(); old && old != f) old->OutOfRange();
    f->Interact();
    // The status is read after Interact, so it shows the outcome, and just a piece marked as
    // interacted is remembered.
    if (auto s = f->status(); s && s->interacted) lastInteractedFurniture = f;
}

void Player::OutOfRangeLastItem() {
    if (Furniture* f = lastScanFurniture.get()) f->OutOfRange();
    lastScanFurniture = nullptr;
}

void Player::OutOfRangeLastInteractedItem() {
    if (Furniture* f = lastInteractedFurniture.get()) f->OutOfRange();
    lastInteractedFurniture = nullptr;
}

void Player::ActiveScan(bool on) {
    scanning_ = on;
    // Forgetting the last piece makes the next scan treat whatever it finds as new and announce it
    // again.
    lastScanFurniture = nullptr;
}

// ---- items ----

void Player::SetAnchor(EPickable kind, Transform*& anchor) {
    const bool handItem = IsHandItem(kind);
    // Hand items go to the hand and others to the carry anchor; if that object is missing, the
    // player's own transform serves.
    GameObject* a = handItem ? hand.get() : carryAnchor.get();
    anchor = a ? &a->transform() : &transform();
    // A consumable does not replace what is held, so it must not change the walking speed.
    if (!IsConsumable(kind)) movementRatio_ = handItem ? 1.f : 0.9f;
}

void Player::TellStatesItem(EPickable kind) {
    if (StateMachine* sm = stateMachine.get()) {
        // Both states are told, so the item is right whichever of them is entered next.
        if (sm->idleState()) sm->idleState()->SetData(kind);
        if (sm->moveState()) sm->moveState()->SetData(kind);
    }
}

bool Player::PickItem(PickableItem& item, int fixedCoin) {
    const EPickable kind = item.itemType;
    const bool consumable = IsConsumable(kind);
    // Full hands refuse a second item to hold, while consumables are still taken.
    if (currentHoldItem_ && !consumable) return false;
    Transform* anchor = nullptr;
    SetAnchor(kind, anchor);
    if (!consumable) {
        // Set before the item has flown to its anchor, so a second pick during the flight is
        // already refused.
        currentHoldItem_ = &item;
        if (thisStatus_) thisStatus_->currentItem = kind;
        TellStatesItem(kind);
    }
    // The callback runs when the flight ends, so it looks the item up again through the Ref and
    // checks it before destroying it.
    Ref<PickableItem> ref = &item;
    GameCore::MoveTo(
        *this, item.transform(), *anchor,
        [this, ref, kind, fixedCoin] {
            PickableItem* it = ref.get();
            GameRun* gp = GameRun::instance(engine());
            switch (kind) {
                case EPickable::Flash_Light:
                    if (FlashLight* fl = flashLight.get()) {
                        // The charge comes before the switch-on, because a lamp running on an
                        // empty battery starts its flicker and goes out.
                        fl->Charge(gp ? static_cast<float>(gp->gameData().pickUpFlashlightTime) : 30.f);
                        if (!fl->isOn()) TurnFlashLight(true, false);
                    }
                    break;
                case EPickable::Vitamin_Bottle:
                    Heal(gp ? static_cast<float>(gp->gameData().pickUpVitaminValue) : 30.f);
                    break;
                case EPickable::Coin:
                    // A fixedCoin other than zero overrides the value from the game data.
                    if (gp) gp->CollectCoin(fixedCoin != 0 ? fixedCoin : gp->gameData().getCoinPickValue());
                    break;
                default:
                    if (gp) Play(engine(), gp->gameData().pickItem, 0.8f);
                    // An item to hold leaves here and lives on in the hand; the consumable cases
                    // go on to the destroy below.
                    return;
            }
            if (it) engine().scene().Destroy(&it->gameObject());
        },
        2);
    return true;
}

// The held item leaves the hand as a loose item, thrown to `landAt` on the floor of the player's room, where
// it can be picked up again.
void Player::TossHeldItem(Vector3 landAt) {
    PickableItem* held = currentHoldItem_.get();
    if (!held) return;
    GameRun* gp = GameRun::instance(engine());
    if (gp) Play(engine(), gp->gameData().tossItem, 0.8f);
    // The thrown item is a separate object of the same kind; the one in the hand is destroyed
    // further down.
    GameObject* loose = gp ? gp->GetVisibleItem(held->itemType) : nullptr;
    VisibleItem* vi = loose ? loose->GetComponent<VisibleItem>() : nullptr;
    Room* room = currentRoom_.get();
    if (vi && room) {
        vi->ThrowInto(*room, *this, hand ? hand->transform().position() : transform().position(),
                      {landAt.x, landAt.y});
    } else if (loose) {
        // A loose item that cannot be thrown, for lack of a room or a VisibleItem component, must
        // not be left lying in the scene.
        engine().scene().Destroy(loose);
    }
    engine().scene().Destroy(&held->gameObject());
    currentHoldItem_ = nullptr;
    // The record, the speed and the states are reset together with the reference, as in UseItem;
    // leaving one out would let them disagree about what is held.
    if (thisStatus_) thisStatus_->currentItem = EPickable::Null;
    movementRatio_ = 1;
    TellStatesItem(EPickable::Key);
}

void Player::PickVisibleItem(VisibleItem& pickItem) {
    PickableItem* avatar = pickItem._avatar();
    if (!avatar) return;
    isPickingItem_ = true;
    // Read before the exchange, so that the old item lands where the new one lay.
    const Vector3 landAt = pickItem.transform().position();
    // The toss resets the speed to 1, so it has to come before SetAnchor, which sets the speed for
    // the new item.
    TossHeldItem(landAt);
    const EPickable kind = avatar->itemType;
    Transform* anchor = nullptr;
    SetAnchor(kind, anchor);
    TellStatesItem(kind);
    Ref<PickableItem> aref = avatar;
    Ref<VisibleItem> pref = &pickItem;
    GameCore::MoveTo(
        *this, avatar->transform(), *anchor,
        [this, aref, pref, kind] {
            isPickingItem_ = false;
            // Here the held item and the record change on arrival, whereas PickItem sets them
            // before the flight.
            currentHoldItem_ = aref.get();
            if (thisStatus_) thisStatus_->currentItem = kind;
            if (VisibleItem* v = pref.get()) {
                // The room is told first, while the object it has to forget still exists.
                if (Room* r = currentRoom_.get()) r->AVisibleItemHasRemoved(*v);
                engine().scene().Destroy(&v->gameObject());
            }
            if (GameRun* run = GameRun::instance(engine())) Play(engine(), run->gameData().pickItem, 0.8f);
        },
        2);
}

PickableItem* Player::UseItem() {
    if (GameRun* gp = GameRun::instance(engine())) Play(engine(), gp->gameData().tossItem, 0.8f);
    PickableItem* item = currentHoldItem_.get();
    if (!item) return nullptr;
    // The item is detached and handed to the caller, who decides what becomes of it; the player
    // keeps no reference.
    item->transform().SetParent(nullptr, true);
    currentHoldItem_ = nullptr;
    if (thisStatus_) thisStatus_->currentItem = EPickable::Null;
    movementRatio_ = 1;
    TellStatesItem(EPickable::Key);
    return item;
}

// ---- hiding and breath ----

EPickable Player::HeldKind() const {
    const PickableItem* held = currentHoldItem_.get();
    return held ? held->itemType : EPickable::Null;
}

float Player::HideDuration() const {
    StateMachine* sm = stateMachine.get();
    // Without a hide state the duration falls back to 0.2 seconds.
    return sm && sm->hideState() ? sm->hideState()->duration : 0.2f;
}

void Player::BackToIdle() {
    if (StateMachine* sm = stateMachine.get(); sm && sm->idleState()) sm->ChangeState(*sm->idleState());
}

void Player::FreezeInput(bool frozen) {
    if (StateMachine* sm = stateMachine.get()) sm->Freeze(frozen);
    inputFrozen_ = frozen;
}

void Player::Hide(bool hide, const Vector2* pos) {
    hidden_ = hide;
    if (hide) {
        if (StateMachine* sm = stateMachine.get(); sm && sm->hideState()) sm->ChangeState(*sm->hideState());
        // The aura moves to the hiding place if one is given, and returns to its spot above the
        // player when hiding ends.
        if (GameObject* a = aura.get(); a && pos) a->transform().SetPosition({pos->x, pos->y, 0});
    } else {
        // The furniture is released before the references are cleared, since currentFurniture_ is
        // the way to reach it.
        if (Furniture* f = currentFurniture_.get()) f->Uninteract();
        currentFurniture_ = nullptr;
        lastScanFurniture = nullptr;
        lastInteractedFurniture = nullptr;
        if (GameObject* a = aura.get()) a->transform().SetLocalPosition({0, 1.4f, 0});
    }
    // Both directions end here, so the room's darkness follows the flag.
    if (Room* r = currentRoom_.get()) r->GoDark(hidden_);
}

void Player::Suffocated() {
    if (Room* r = currentRoom_.get()) r->GoDark(false);
    // Empty lungs start the recovery in Update, which hides the icon again when they are full.
    lungHealth_ = 0;
    if (GameObject* i = lungIcon.get()) i->SetActive(true);
    Vibrate(engine(), 20);
    HeartBeating(0.35f);
}

void Player::Update() {
    if (lungHealth_ < def.lungCapacity) {
        // Breath returns at one unit per second, so a capacity of 10 takes ten seconds to refill
        // from zero.
        lungHealth_ = std::min(def.lungCapacity, lungHealth_ + time().deltaTime());
        if (lungHealth_ >= def.lungCapacity)
            if (GameObject* i = lungIcon.get()) i->SetActive(false);
    }
}

void Player::HeartBeating(float value) {
    // A beat cut short (the player object was switched off, as a revive does) left its gap behind.
    if (offset != 0 && !IsSequenceRunning(heartBeatSeq)) offset = 0;
    // `offset` is both the gap between beats in seconds and the sign that a sequence is running; 0
    // means none.
    if (offset == 0) {
        offset = value;
        heartBeatSeq = StartSequence(heartBeat(), "heartbeat");
    } else {
        // A running sequence is not started twice: it picks up the new gap and full volume at its
        // next beat.
        offset = value;
        volume = 1;
    }
}

Task Player::heartBeat() {
    volume = 1;
    while (true) {
        // The gap grows by 0.01 a beat until it reaches 0.6. Starting from 0.35 that makes about
        // 25 beats, while the volume falls from 1 to about 0.5.
        if (offset >= 0.6f) {
            offset = 0;
            co_return;
        }
        if (GameRun* gp = GameRun::instance(engine())) Play(engine(), gp->gameData().heartbeat, volume);
        offset += 0.01f;
        volume -= 0.02f;
        co_await Seconds{offset};
    }
}

// ---- damage and death ----

bool Player::GetHit(float damage, float /*fromDirX*/, EMonster monster) {
    // A player in a doorway, hidden or down takes no damage. The return value tells whether this
    // hit killed, so an ignored one gives false too.
    if (throughDoor || hidden_ || pepsi_) return false;
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* s = Sound(engine()); s && gp) s->PlayRndSfx(0, 0.4f, gp->gameData().playerGetHits);
    if (StateMachine* sm = stateMachine.get(); sm && sm->getHitState()) sm->ChangeState(*sm->getHitState());
    // The flash grows with the damage: 30 points give a strength of 0.3.
    FlashHitScreen(damage / 100);
    lastHurtBy_ = monster;
    ++blowsTaken_;
    currentHealth_ -= damage;
    // Kept in the record, so that a continue does not undo the hit.
    if (thisStatus_) thisStatus_->health = std::max(0.f, currentHealth_);
    // Listeners can receive a health below zero from a killing blow; Ded then reports 0.
    onHealthChanged.Invoke(-damage, currentHealth_);
    Vibrate(engine(), 30);
    if (currentHealth_ <= 0) {
        // Zero tells Ded that this blow has already been counted.
        currentHealth_ = 0;
        Ded(monster);
        return true;
    }
    return false;
}

void Player::Heal(float amount) {
    if (GameRun* gp = GameRun::instance(engine())) Play(engine(), gp->gameData().healing, 0.8f);
    // Health stops at the maximum, but listeners get the whole amount: 30 healed at 90 of 100
    // reports 30 and 100.
    currentHealth_ = std::min(def.maxHealth, currentHealth_ + amount);
    onHealthChanged.Invoke(amount, currentHealth_);
    if (thisStatus_) thisStatus_->health = currentHealth_;
}

void Player::Ded(EMonster monster) {
    velocity = {0, 0};
    if (Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>()) body->velocity = {0, 0};
    // Must be tested before the health is set to 0 below, or an outright kill could not be told
    // apart.
    if (currentHealth_ > 0) {  // a blow that kills outright (a killing GetHit has counted itself)
        lastHurtBy_ = monster;
        ++blowsTaken_;
    }
    currentHealth_ = 0;
    onHealthChanged.Invoke(0, 0);
    GameRun* gp = GameRun::instance(engine());
    if (BackgroundMusic* bg = BackgroundMusic::instance(engine())) bg->EndMusic();
    if (gp) gp->DeleteStatus();
    if (GameManager* gm = GameManager::instance(engine()); gm && gm->userData()) gm->userData()->PlayerDed();
    lastKiller_ = monster;
    if (GameObject* screen = gp ? gp->pepsiUI.get() : nullptr)
        if (DeathScreen* ui = screen->GetComponent<DeathScreen>()) ui->Open(monster, highestRoomId_);
    if (StateMachine* sm = stateMachine.get(); sm && sm->dieState()) sm->ChangeState(*sm->dieState());
    // Sets the flag that turns away further hits and movement, and puts the lamp out of sight.
    SetDown(true);
    if (GameObject* b = bloodPuddle.get()) b->SetActive(true);
    if (gp) Play(engine(), gp->gameData().playerFlesh, 0.8f);
    // The names are copied into strings because the log sequence below goes on after this call
    // returns.
    const std::string monsterName(NameOf(monster));
    const std::string roomName = currentRoom_ ? currentRoom_->gameObject().name : std::string();
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("player_die", {{"causedby", monsterName}, {"roomName", roomName}});
    StartSequence(dedLog(roomName, monsterName), "dedlog");
}

// The parameters are taken by value, since the sequence resumes seconds later, when the caller's
// strings are gone.
Task Player::dedLog(std::string roomName, std::string monsterName) {
    co_await Seconds{2};
    if (FirebaseManager* fb = FirebaseManager::Of(engine()))
        fb->LogEvent("reachlevel_" + GameCore::RemoveCloneText(roomName));
    co_await Seconds{2};
    if (FirebaseManager* fb = FirebaseManager::Of(engine())) fb->LogEvent("killedby_" + monsterName);
}

void Player::FlashHitScreen(float strength) {
    onHitScreen.Invoke(strength);
    if (GameRun* gp = GameRun::instance(engine()))
        if (GameObject* hs = gp->hitScreen.get()) hs->SetActive(true);
}

void Player::Fall2Pepsi(float faceX) {
    FlashHitScreen(1);
    if (StateMachine* sm = stateMachine.get(); sm && sm->fall2PepsiState()) {
        // The facing goes in before the change, so the state has it on entry. pepsi_ is not set
        // here; SetDown does that.
        sm->fall2PepsiState()->SetData(faceX);
        sm->ChangeState(*sm->fall2PepsiState());
    }
    if (GameObject* b = bloodPuddle.get()) b->SetActive(true);
}

void Player::DedHit() {
    StateMachine* sm = stateMachine.get();
    // A body on its way to another room keeps its walk; otherwise just the animation plays, and
    // health is untouched.
    if (!sm || (sm->goToOtherRoomState() && sm->Is(sm->goToOtherRoomState()))) return;
    sm->PlayAnim("lie_gethit", false, 1);
}

void Player::GetScared(float dirX, float delay, bool jumpBack) {
    StateMachine* sm = stateMachine.get();
    if (pepsi_ || hidden_ || throughDoor) return;
    if (sm && sm->goToOtherRoomState() && sm->Is(sm->goToOtherRoomState())) return;
    // Scares turned away above do not count; one that gets through counts even without a state to
    // play it.
    ++scaredCount_;
    if (sm && sm->scaredState()) {
        sm->scaredState()->SetData(dirX, delay, jumpBack);
        sm->ChangeState(*sm->scaredState());
    }
}

bool Player::CanAttackBy(const MonsterBase& monster) const {
    return monster.currentRoom.get() == currentRoom_.get() && !hidden_ && !pepsi_;
}

bool Player::CheckAvailableSpaceBehind(float distance) {
    PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>();
    if (!pw) return true;
    // The box is swept against the facing: a player looking right (1) is checked to the left over
    // skinWidth plus the distance. With no physics world the space counts as free.
    hit = pw->BoxCast(position() + def.rootPos, def.hitBox, 0, {-static_cast<float>(axisDir_.x), 0},
                      def.skinWidth + distance, obstacleLM_);
    return hit.collider == nullptr;
}

// ---- rooms and doors ----

namespace {
// What the room-entry interstitial rule needs to know about a walk from `from` into `room`.
RoomEntry EntryInto(Engine& engine, const Room* from, const Room& room) {
    GameRun* gp = GameRun::instance(engine);
    GameManager* gm = GameManager::instance(engine);
    // A previous room of -1 stands for none, and the death count is 0 when there is no user data.
    return {room.roomId(), from ? from->roomId() : -1,  room.isTrapRoom(),
            room.hasTV(),  gp && gp->noInterAdPlease(), gm && gm->userData() ? gm->userData()->dedCount : 0};
}
}  // namespace

void Player::Appear(Room& room) {
    // For the room the player is already in, the record, music and bridge are skipped and just the
    // parent is set again, as Revive needs.
    if (&room != currentRoom_.get()) {
        if (room.roomId() == 2 && !room.isTrapRoom())
            if (BackgroundMusic* bg = BackgroundMusic::instance(engine()); bg && !bg->bgClips.empty())
                bg->PlayRandomBGMusic();
        if (thisStatus_) {
            thisStatus_->currentRoomId = room.roomId();
            thisStatus_->inTrapRoom = room.isTrapRoom();
        }
        // Told before currentRoom_ changes, because the entry needs the room the player comes
        // from.
        if (BridgeController* bridge = BridgeController::instance(engine()))
            bridge->OnRoomEntered(EntryInto(engine(), currentRoom_.get(), room));
        currentRoom_ = &room;
        // Holds the id of the latest ordinary room entered; a trap room leaves it alone. The death
        // screen shows it.
        if (!room.isTrapRoom()) highestRoomId_ = room.roomId();
    }
    transform().SetParent(&currentRoom_->transform(), true);
}

void Player::Entered() {
    Room* r = currentRoom_.get();
    GameRun* gp = GameRun::instance(engine());
    // Trap rooms have ids of their own, so they must drop out before the id checks below.
    if (!r || !gp || r->isTrapRoom()) return;
    if (r->roomId() == 2) gp->OpenCollectCoinUI();
    if (r->roomId() == 1) gp->OpenBoosterUI();
}

void Player::GoingThroughDoor(bool value) {
    throughDoor = value;
    if (value) {
        // Input from before the doorway is forgotten, and the idle state takes over from whatever
        // was running.
        controlDir_ = {0, 0};
        if (StateMachine* sm = stateMachine.get(); sm && sm->idleState()) sm->ChangeState(*sm->idleState());
    }
}

void Player::SkippedTo(Room& room) {
    // Changes just the reference; position, record and bridge are not touched here.
    currentRoom_ = &room;
}

void Player::JustGoToTrapDoor(TrapDoor& trapDoor) {
    if (Room* r = currentRoom_.get()) r->PlayerGo2TrapDoor(trapDoor);
    inPathRoom_ = currentRoom_;
}

void Player::ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                             std::function<void()> finished) {
    StateMachine* sm = stateMachine.get();
    if (sm && sm->goToOtherRoomState()) {
        const EPickable carried = currentHoldItem_ ? currentHoldItem_->itemType : EPickable::Null;
        // The state gets its data before it is entered and carries out the rest of the walk,
        // including the `finished` call, so this method returns at once.
        sm->goToOtherRoomState()->SetData(&toRoom, disappearPos, startAppearPos, appearPos, carried,
                                          std::move(finished));
        sm->ChangeState(*sm->goToOtherRoomState());
        return;
    }
    // Without a state machine (a bare player) the walk is skipped: the player is put in the room at once.
    GameRun* gp = GameRun::instance(engine());
    // Read before the run changes rooms, as the choice below compares both ends of the walk.
    Room* from = currentRoom_.get();
    if (gp && from) {
        // Trap rooms are sorted out first, so ids are compared just between two ordinary rooms:
        // going from 4 to 5 is next, from 5 to 4 is back.
        if (toRoom.isTrapRoom())
            gp->GoToTrapRoom(toRoom);
        else if (from->isTrapRoom())
            gp->GoToPrevRoom(true);
        else if (toRoom.roomId() > from->roomId())
            gp->GoToNextRoom();
        else
            gp->GoToPrevRoom(false);
    }
    currentRoom_ = &toRoom;
    SetPos(appearPos);
    throughDoor = false;
    if (thisStatus_) {
        thisStatus_->posX = appearPos.x;
        thisStatus_->posY = appearPos.y;
    }
    // The arrival is saved after the record holds the new position.
    if (gp) gp->SaveAtArrival(toRoom);
    if (finished) finished();
}

void Player::Exit100Doors(Vector2 disappearPos) {
    StateMachine* sm = stateMachine.get();
    if (!sm || !sm->goToOtherRoomState()) return;
    const EPickable carried = currentHoldItem_ ? currentHoldItem_->itemType : EPickable::Null;
    // A null target room and an empty callback mark the walk out of the last door, with no room to
    // arrive in.
    sm->goToOtherRoomState()->SetData(nullptr, disappearPos, {}, {}, carried, {});
    sm->ChangeState(*sm->goToOtherRoomState());
}

// ---- lives ----

void Player::newLife() {
    currentHealth_ = def.maxHealth;
    if (thisStatus_) thisStatus_->health = currentHealth_;
    // An amount of 0 hands listeners the new health without presenting it as healing.
    onHealthChanged.Invoke(0, def.maxHealth);
    if (GameObject* b = bloodPuddle.get()) b->SetActive(false);
    throughDoor = false;
}

void Player::SetDown(bool down) {
    pepsi_ = down;
    // The lamp is told along with the flag, so it hides and returns with the player.
    if (FlashLight* fl = flashLight.get()) fl->SetPlayerDown(down);
}

void Player::WakeUp(Room& room) {
    currentRoom_ = &room;
    gameObject().SetActive(true);
    if (StateMachine* sm = stateMachine.get()) sm->WakeUp(*this);
    axisDir_ = {1, 0};
    lungHealth_ = def.lungCapacity;
    if (GameObject* i = lungIcon.get()) i->SetActive(false);
    movementRatio_ = 1;
    if (GameObject* g = graphic.get()) g->transform().SetLocalPosition({0, 0, 0});
    Entered();
    // Restart switches off through TurnFlashLight, which also informs the idle and move states.
    if (FlashLight* fl = flashLight.get()) fl->Restart();
    TellStatesItem(EPickable::Null);
    // A new run starts with empty hands, so an item left from before is destroyed and not just
    // forgotten.
    if (PickableItem* held = currentHoldItem_.get()) engine().scene().Destroy(&held->gameObject());
    currentHoldItem_ = nullptr;
    hidden_ = false;
    // The lamp's switch is off after Restart, so getting up leaves its object inactive.
    SetDown(false);
    newLife();
}

void Player::Ready() {
    if (StateMachine* sm = stateMachine.get()) sm->Ready();
    inputFrozen_ = false;
    scanning_ = true;
    lastScanFurniture = nullptr;
}

void Player::Revive() {
    // Switching the object off and on cuts short the sequences still running on it, such as the
    // heartbeat.
    gameObject().SetActive(false);
    if (Room* r = currentRoom_.get()) {
        Appear(*r);
        // A player who went down in a doorway is put in front of the door on his side of the
        // room's centre. This must come before newLife, which clears throughDoor.
        if (throughDoor)
            SetPos(position().x > r->transform().position().x ? r->rightDoorFrontAnchor()
                                                              : r->leftDoorFrontAnchor());
    }
    gameObject().SetActive(true);
    if (StateMachine* sm = stateMachine.get()) sm->WakeUp(*this);
    axisDir_ = {1, 0};
    movementRatio_ = 1;
    if (GameObject* g = graphic.get()) g->transform().SetLocalPosition({0, 0, 0});
    Entered();
    hidden_ = false;
    SetDown(false);
    scanning_ = true;
    lastScanFurniture = nullptr;
    // Unlike WakeUp, a revive restores health but keeps the held item and the lamp's charge.
    newLife();
    Ready();
}

// ---- the saved record ----

std::shared_ptr<PlayerStatus> Player::InitData() {
    auto s = std::make_shared<PlayerStatus>();
    Vector2 p = position();
    s->currentRoomId = 0;
    s->posX = p.x;
    s->posY = p.y;
    s->health = currentHealth_;
    s->currentItem = currentHoldItem_ ? currentHoldItem_->itemType : EPickable::Null;
    if (FlashLight* fl = flashLight.get()) {
        s->flashLightOn = fl->isOn();
        s->flashLightBattety = fl->battery();
    }
    // The caller and the player share one record, so later changes to health, position or item
    // show up in both.
    thisStatus_ = s;
    return s;
}

void Player::InportData(std::shared_ptr<PlayerStatus> status) {
    if (!status) return;
    thisStatus_ = status;
    GameRun* gp = GameRun::instance(engine());
    if (gp) {
        // The flag chooses between the run's trap rooms and its ordinary rooms, as the id alone
        // does not tell which is meant.
        Room* room =
            status->inTrapRoom ? gp->GetTrapRoom(status->currentRoomId) : gp->GetRoom(status->currentRoomId);
        if (room) {
            if (status->inTrapRoom) {
                room->Enable();
                gp->GoToTrapRoom(*room);
            } else {
                room->Enable();
                room->PlayerEnter();
            }
            currentRoom_ = room;
        }
        // In a trap room the run's position is the room whose trap door leads there (set by the run).
        highestRoomId_ = status->inTrapRoom ? gp->currentRoomId() : status->currentRoomId;
    }
    // Placed after the room is set, because SetPos takes the body's scale from it.
    SetPos({status->posX, status->posY});
    // A record with no health left resumes at full health, so the player does not start out dead.
    currentHealth_ = status->health > 0 ? status->health : def.maxHealth;
    // An item already in the hand is kept, which also prevents a second copy.
    if (status->currentItem != EPickable::Null && gp && !currentHoldItem_) {
        Transform* anchor = nullptr;
        SetAnchor(status->currentItem, anchor);
        if (GameObject* clone = gp->GetPickableItem(status->currentItem)) {
            // A restored item is put straight onto its anchor, without the flight or the sound of
            // a pick-up.
            clone->transform().SetParent(anchor, false);
            clone->transform().SetLocalPosition({0, 0, 0});
            currentHoldItem_ = clone->GetComponent<PickableItem>();
            TellStatesItem(status->currentItem);
        }
    }
    if (FlashLight* fl = flashLight.get(); fl && status->flashLightBattety > 0) {
        // The charge goes in before the switch, because Turn writes the lamp's battery back into
        // the record.
        fl->Import(status->flashLightBattety);
        if (status->flashLightOn) TurnFlashLight(true, false);
    }
}

void Player::TurnFlashLight(bool on, bool charge) {
    FlashLight* fl = flashLight.get();
    if (!fl) return;
    // Filled before the switch, so that Turn draws the bar and writes the record with the new
    // charge.
    if (charge) fl->FullyCharge();
    fl->Turn(on);
    if (StateMachine* sm = stateMachine.get()) {
        // The states are told even when the lamp was already in that position, which brings them
        // back in step.
        if (sm->idleState()) sm->idleState()->HoldFlashLight(on);
        if (sm->moveState()) sm->moveState()->HoldFlashLight(on);
    }
}

}  // namespace sh
