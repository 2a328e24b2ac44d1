/*
 * Runs a monster that shows up ahead of the player, comes at them and vanishes once left too far
 * behind, then shows up ahead again. Appear leads to chase, chase to hiding, and hiding back to
 * appear while the player can be caught, or to idle when not. From idle, WakeUp starts the round
 * again by way of hiding. Appear and chase both move the monster and call Scanning, which deals
 * the damage. One looped sound runs alongside, held in audioSource_ and cut by StopSound.
 */
#include "monsters/Halt.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

bool Attackable(const Ref<Player>& p, const Monster& m) {
    return p && p->CanAttackBy(m);
}

Task PlaySoundSoon(Halt* halt) {
    // WakeUp also enters the hiding state, whose OnEnter stops the sound. The short wait lets the
    // loop start after that instead of being cut at once.
    co_await Seconds(0.02f);
    halt->PlaySound();
}
}  // namespace

// ---- Halt ----

void Halt::PlaySound() {
    // A held source means the loop was already started, so a second call can't lay another over
    // it; StopSound clears it to allow a restart.
    if (audioSource_ || !gameObject().activeInHierarchy()) return;
    SoundManager* sm = SoundManager::instance(engine());
    if (!sm) return;
    audioSource_ = sm->PlaySfx(monster_world::Data(engine()).halt, 0, 1, true);
    if (audioSource_) sm->ShowCaption(monsterData.caption);
}

void Halt::StopSound() {
    if (AudioSource* s = audioSource_.get()) s->Stop();
    audioSource_ = nullptr;
}

void Halt::Scanning() {
    const Vector2 at = position();
    // The sound is moved on every call, ahead of the timer; only the overlap test below is held to
    // one per hitEvery.
    if (AudioSource* s = audioSource_.get()) s->transform().SetPosition({at.x, at.y, 0});
    const double now = time().time();
    if (now < nextTime_) return;
    nextTime_ = now + def.hitEvery;
    BoxCollider2D* box = boxCol.get();
    PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>();
    Player* p = player();
    if (!box || !pw || !p) return;
    const Vector3 c = box->transform().position();
    const LayerMask mask = pw->GetMask(monster_world::Data(engine()).playerLM.layers);
    pw->OverlapBox({c.x, c.y}, box->size, 0, mask, QueryTriggers::Include, cols_);
    for (Collider2D* hit : cols_) {
        if (&hit->gameObject() != &p->gameObject()) continue;
        if (p->CanAttackBy(*this)) p->GetHit(monsterData.damage, SignOf(at.x - p->position().x), monsterType);
        // One blow per scan, even if more than one collider of the player's body is in the box.
        break;
    }
}

Vector2 Halt::AheadOfPlayer() const {
    const Player* p = player();
    if (!p) return position();
    // A player at x 10 looking left, with ahead at 6, gives x 4.
    return p->position() + Vector2{static_cast<float>(p->axisDir().x) * def.ahead, 0};
}

void Halt::SetRoom(Room& room) {
    Monster::SetRoom(room);
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->appearState.get());
}

void Halt::WakeUp() {
    StartSequence(PlaySoundSoon(this), "haltSound");
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->hidingState.get());
}

void Halt::Disable() {
    StopSound();
}

void Halt::Destroy() {
    StopSound();
    Monster::Destroy();
}

std::unique_ptr<MonState> Halt::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Halt>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Halt::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Halt>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Halt::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Halt>(*stateMachine, *this, p);
}
std::unique_ptr<MonHidingState> Halt::GetHidingState(Player* p) {
    return std::make_unique<HideState_Halt>(*stateMachine, *this, p);
}

// ---- showing up ahead of the player ----

AppearState_Halt::AppearState_Halt(MonsterStateMachine& machine, Halt& h, Player* p)
    : MonState(machine, h, p), halt(h) {
    // The loop starts when the state is built, not when it is entered; PlaySound itself does
    // nothing while the object is inactive.
    halt.PlaySound();
}

void AppearState_Halt::OnEnter() {
    if (!Attackable(player, monster)) {
        // Made or restored while the player is elsewhere: it would show up, and vanish with a sound, in the
        // player's room. It sleeps where it is instead, until its own room wakes it.
        stateMachine.ChangeState(stateMachine.idleState.get());
        // Stops the loop that the constructor may have started, as a sleeping monster is silent.
        halt.Disable();
        return;
    }
    currentPos = halt.AheadOfPlayer();
    monster.SetPos(currentPos);
    monster.LookAt(player->position().x);
    monster.status->posX = currentPos.x;
    monster.status->posY = currentPos.y;
    stateMachine.PlayAnim(monData.appearAnim, false, 1.5f,
                          [this] { stateMachine.ChangeState(stateMachine.chaseState.get()); });
}

void AppearState_Halt::Step() {
    if (!Attackable(player, monster)) {
        stateMachine.ChangeState(stateMachine.hidingState.get());
        return;
    }
    // It already moves and can hurt while the appear animation plays; the animation's end starts
    // the chase.
    moveDir = (player->position() - monster.position()).normalized();
    currentPos = currentPos + moveDir * (monData.moveSpeed * monster.time().deltaTime());
    monster.SetPos(currentPos);
    halt.Scanning();
}

// ---- coming on ----

ChaseState_Halt::ChaseState_Halt(MonsterStateMachine& machine, Halt& h, Player* p)
    : MonState(machine, h, p), halt(h) {}

void ChaseState_Halt::OnEnter() {
    // The appear state moved its own copy of currentPos, so this one is read afresh from the
    // monster.
    currentPos = monster.position();
    monster.status->currentState = EMonsterState::chase;
    monster.status->posX = currentPos.x;
    monster.status->posY = currentPos.y;
}

void ChaseState_Halt::Step() {
    if (!Attackable(player, monster)) {
        stateMachine.ChangeState(stateMachine.hidingState.get());
        return;
    }
    dist = player->position() - currentPos;
    moveDir = dist.normalized();
    // Movement in depth is slowed by the room's ratio: at 1.8, going straight up runs at about
    // 0.56 of the speed.
    moveDir.y /= monster_world::RatioY(monster.engine());
    // The signs go only now, after the direction has been taken from them.
    dist = {std::abs(dist.x), std::abs(dist.y)};
    // It stops once it stands on the player.
    if (dist.x > 0.5f || dist.y > 0.1f) {
        tmpX = moveDir.x;
        monster.Look(tmpX < 0 ? -1 : 1);
        currentPos = currentPos + moveDir * (monData.moveSpeed * monster.time().deltaTime());
        monster.SetPos(currentPos);
    }
    monster.status->posX = currentPos.x;
    monster.status->posY = currentPos.y;
    // The player walks the way it looks: it is at the player's back, and too far behind.
    if (player->axisDir().x * monster.facing() >= 1 && dist.x > halt.def.loseDistance) {
        stateMachine.ChangeState(stateMachine.hidingState.get());
        return;
    }
    halt.Scanning();
}

// ---- vanishing ----

HideState_Halt::HideState_Halt(MonsterStateMachine& machine, Halt& h, Player* p)
    : MonHidingState(machine, h, p), halt(h) {
    hide = false;  // it is seen to vanish
}

void HideState_Halt::OnEnter() {
    halt.StopSound();
    SoundManager* sm = SoundManager::instance(monster.engine());
    if (sm) sm->PlaySfx(monster_world::Data(monster.engine()).haltTele, 0, 0.4f, false);
    // This callback handles only a player who can be caught; Next covers the other case by going
    // to sleep.
    stateMachine.PlayAnim(monData.DisappearAnim, false, 1.5f, [this] {
        if (Attackable(player, monster)) stateMachine.ChangeState(stateMachine.appearState.get());
    });
}

MonState* HideState_Halt::Next() {
    if (Attackable(player, monster)) return stateMachine.appearState.get();
    stateMachine.ChangeState(stateMachine.idleState.get());
    // PlaySoundSoon may have started the loop since OnEnter stopped it, so it is stopped again
    // before sleep.
    halt.Disable();
    return nullptr;
}

// ---- asleep ----

IdleState_Halt::IdleState_Halt(MonsterStateMachine& machine, Halt& h, Player* p)
    : MonIdleState(machine, h, p), halt(h) {}

void IdleState_Halt::OnEnter() {
    MonIdleState::OnEnter();
    // Once it has faded out it is gone from sight, body and all, until it wakes.
    stateMachine.PlayAnim(monData.DisappearAnim, false, 1.5f, [this] {
        // The animation may end after a wake has moved on to another state; hiding the body then
        // would make an active monster invisible.
        if (stateMachine.Is(this)) monster.Hide(true);
    });
}

}  // namespace sh
