/*
 * Places the eyes at a fixed offset in their room, bobs their graphic and hurts a player caught in
 * their stare. Joining a room enters the appear state, which sets the position and passes straight
 * on to idle; idle then moves the bob and calls Scanning each step. The scan timer also paces
 * CheckSound, so a drone that has stopped is asked for again at the next scan.
 */
#include "monsters/Eyes.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}
}  // namespace

// ---- Eyes ----

void Eyes::Awake() {
    Monster::Awake();
    CheckSound();
}

// A playing drone is only moved to the eyes; otherwise a new source is asked for, and the caption
// shows only if one was given.
void Eyes::CheckSound() {
    if (!gameObject().activeInHierarchy()) return;
    const Vector2 at = position();
    if (AudioSource* s = audioSource_.get(); s && s->isPlaying()) {
        s->transform().SetPosition({at.x, at.y, 0});
        return;
    }
    SoundManager* sm = SoundManager::instance(engine());
    if (!sm) return;
    audioSource_ =
        sm->PlaySfxAPosition(monster_world::Data(engine()).eyesScan, at, 1, true, def.hearingDistance, 0);
    if (audioSource_) sm->ShowCaption(monsterData.caption);
}

void Eyes::Scanning() {
    const double now = time().time();
    if (now < nextTime_) return;
    // Set before the checks below, so a scan that finds no one also uses up the interval.
    nextTime_ = now + def.hitEvery;
    CheckSound();
    Player* p = player();
    GameObject* ray = deadRay.get();
    PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>();
    if (!p || !ray || !pw || !p->CanAttackBy(*this) || p->axisDir().x != facing()) return;
    const Vector3 c = ray->transform().position();
    const Vector3 size = ray->transform().localScale();
    const LayerMask mask = pw->GetMask(monster_world::Data(engine()).playerLM.layers);
    // The player's own body must be in the stare: the mask also finds furniture standing in it.
    bool inRay = false;
    for (Collider2D* hit : pw->OverlapBox({c.x, c.y}, {size.x, size.y}, 0, mask))
        inRay = inRay || &hit->gameObject() == &p->gameObject();
    // The sign points from the player to the eyes: eyes at x 10 and a player at 7 give 1.
    if (inRay) p->GetHit(monsterData.damage, SignOf(position().x - p->position().x), monsterType);
}

void Eyes::SetRoom(Room& room) {
    Monster::SetRoom(room);
    // Entering the appear state again puts them at their spot in the new room.
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->appearState.get());
}

void Eyes::WakeUp() {
    Monster::WakeUp();
    CheckSound();
}

void Eyes::Disable() {
    if (AudioSource* s = audioSource_.get(); s && s->isPlaying()) s->Stop();
    audioSource_ = nullptr;
}

void Eyes::Destroy() {
    Disable();
    Monster::Destroy();
}

std::unique_ptr<MonState> Eyes::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Eyes>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Eyes::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Eyes>(*stateMachine, *this, p);
}

// ---- appearing: at their spot for good ----

void AppearState_Eyes::OnEnter() {
    if (Room* room = monster.currentRoom.get()) {
        const Vector3 at = room->transform().position();
        monster.SetPos({at.x + 5, at.y - 4});
    }
    monster.Look(1);
    stateMachine.ChangeState(stateMachine.idleState.get());
}

// ---- bobbing and watching ----

IdleState_Eyes::IdleState_Eyes(MonsterStateMachine& machine, Eyes& e, Player* p)
    : MonIdleState(machine, e, p), eyes(e) {}

void IdleState_Eyes::OnEnter() {
    MonIdleState::OnEnter();
    currentY = monster.random().Range(eyes.def.bobLowest, eyes.def.bobHighest);
    upDir = monster.random().Range(0, 2) == 0 ? -1.f : 1.f;
    // changeDir flips the direction just rolled: -1 makes the first move a rise, 1 a fall.
    changeDir();
    eyes.CheckSound();
}

void IdleState_Eyes::changeDir() {
    speedRatio = monster.random().Range(0.8f, 1.5f);
    const float old = upDir;
    upDir = -old;
    const float lowest = eyes.def.bobLowest, highest = eyes.def.bobHighest;
    // With a range of 0 to 5 a rise ends somewhere from 3.5 to 5, while a fall goes right down to
    // 0.
    targetY = old < 0 ? monster.random().Range(lowest + (highest - lowest) * 0.7f, highest) : lowest;
}

void IdleState_Eyes::Step() {
    if (currentY != targetY) {
        const float step = monData.moveSpeed * speedRatio * monster.time().deltaTime();
        // The clamp lands exactly on targetY, which the equality tests rely on; without it a step
        // could jump past the target and the bob would not turn.
        currentY =
            currentY < targetY ? std::min(currentY + step, targetY) : std::max(currentY - step, targetY);
        monster.Jump(currentY);  // the graphic floats, the spot and the stare stay
        if (currentY == targetY) changeDir();
    }
    eyes.Scanning();
}

}  // namespace sh
