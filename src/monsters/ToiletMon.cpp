/*
 * Drives a seated monster through four states of one machine: sitting (appear), waking (idle),
 * chase and attack. A body in the trigger area or the player's nearness wakes it, and both ways
 * switch the area off before idle begins. Idle is the hub: when its waits end it either starts the
 * chase or arms the area and sits the monster down. A lost player and a finished swing both lead
 * back to idle, shortened by a flag set just before. The chase and attack states take their idle
 * pointer when made, so the idle state must be made first.
 */
#include "monsters/ToiletMon.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/Dormant.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
constexpr float kRepath = 0.5f;  // seconds between fresh paths to the player
constexpr float kBlink = 0.02f;  // each of the two waits of a short idle

// Zero counts as positive, so a blow struck from the player's exact x still has a direction.
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}
}  // namespace

// ---- ToiletMon ----

void ToiletMon::Awake() {
    Monster::Awake();
    // With no collider or no WakeArea on its object nothing is hooked up, and only the player's
    // nearness wakes it.
    if (Collider2D* c = triggerCol.get())
        if (WakeArea* area = c->gameObject().GetComponent<WakeArea>())
            area->onBodyEnter = [this](Collider2D& body) { BodyEntered(body); };
}

std::unique_ptr<MonState> ToiletMon::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Toilet>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> ToiletMon::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Toilet>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> ToiletMon::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Toilet>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> ToiletMon::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Toilet>(*stateMachine, *this, p);
}

void ToiletMon::WakeUp() {
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->appearState.get());
}

void ToiletMon::BodyEntered(Collider2D& body) {
    MonsterStateMachine* sm = stateMachine.get();
    // Ignored until the idle state is made, and while the monster is in its hiding state.
    if (!sm || !sm->idleState || sm->Is(sm->hidingState.get())) return;
    // A player it may not attack (hidden, down) leaves the body where it was: woken by it, it would only
    // sit down again on it and wake once more, over and over.
    if (Player* p = player(); p && &body.gameObject() == &p->gameObject() && !p->CanAttackBy(*this)) return;
    Stand(true);
    sm->ChangeState(sm->idleState.get());
}

void ToiletMon::Stand(bool up) {
    // The flag is inverted: standing up (true) disables the collider, sitting down (false) enables
    // it.
    if (Collider2D* c = triggerCol.get()) c->SetEnabled(!up);
}

void ToiletMon::OpenEyes(bool open) {
    if (GameObject* e = eyes.get()) e->SetActive(open);
}

void ToiletMon::Destroy() {
    // Leaving the chase by hand stops the looped running sound, which would otherwise outlast the
    // monster. Exit clears its source, so a second call does nothing.
    if (MonsterStateMachine* sm = stateMachine.get())
        if (auto* chase = static_cast<ChaseState_Toilet*>(sm->chaseState.get())) chase->Exit();
    Monster::Destroy();
}

// ---- sitting ----

void AppearState_Toilet::OnEnter() {
    // Facing the way its graphic faces: the template's at first, where it last looked later on.
    const Transform* g = monster.transform().childCount() > 0 ? monster.transform().GetChild(0) : nullptr;
    // Only a negative x scale gives -1; a scale of 1, or no child at all, gives 1.
    monster.Look(g && g->localScale().x < 0 ? -1 : 1);
    static_cast<ToiletMon&>(monster).OpenEyes(false);
    monster.status->currentState = EMonsterState::appear;
    dormant::KeepPosition(monster);
}

MonState* AppearState_Toilet::Next() {
    if (!dormant::Attackable(monster) || !monster.PlayerNearBy()) return nullptr;
    // Awake by the player's nearness as by a body in its area: the area rests until it sits down again.
    static_cast<ToiletMon&>(monster).Stand(true);
    return stateMachine.idleState.get();
}

// ---- waking ----

IdleState_Toilet::IdleState_Toilet(MonsterStateMachine& machine, ToiletMon& t, Player* p)
    : MonIdleState(machine, t, p), toiletMon(t) {}

void IdleState_Toilet::OnEnter() {
    MonIdleState::OnEnter();
    toiletMon.OpenEyes(true);
    // The flag serves one idle: cleared here, it leaves the next waking at full length. Short, the
    // two waits come to 0.04 s; full, to between 0.5 and 0.7 s.
    if (noWait) {
        noWait = false;
        idleTime = idleTime1 = kBlink;
    } else {
        idleTime = monster.random().Range(0.2f, 0.4f);
        idleTime1 = 0.3f;
    }
    Engine& e = monster.engine();
    if (SoundManager* s = SoundManager::instance(e)) {
        s->PlaySfxAPosition(monster_world::Data(e).toiletWake, monster.position(), 1, false);
        // The sound plays on each entry, short idles included, but the caption shows only to a
        // player in the same room.
        if (player && player->currentRoom().get() == monster.currentRoom.get())
            s->ShowCaption(monData.caption);
    }
    monster.status->currentState = EMonsterState::idle;
}

void IdleState_Toilet::Step() {
    dormant::KeepPosition(monster);
    if (!dormant::TwoWaits(monster, idleTime, idleTime1)) return;
    if (dormant::Attackable(monster)) {
        GoTo(stateMachine.chaseState.get());
    } else {
        // The appear state doesn't arm the area itself, so it is done here; otherwise no body
        // could wake the monster again.
        toiletMon.Stand(false);
        GoTo(stateMachine.appearState.get());
    }
}

// ---- chasing ----

ChaseState_Toilet::ChaseState_Toilet(MonsterStateMachine& machine, ToiletMon& t, Player* p)
    : MonState(machine, t, p), idleState(static_cast<IdleState_Toilet*>(machine.idleState.get())) {}

void ChaseState_Toilet::OnEnter() {
    t = 0;
    Player* p = player.get();
    if (p) monster.LookAt(p->position().x);
    monster.RefreshChasePath(nullptr, 1);
    Engine& e = monster.engine();
    // No running sound for a player who is down, and a source still playing is kept rather than
    // doubled.
    if (p && !p->pepsi() && (!audioSource || !audioSource->isPlaying()))
        if (SoundManager* s = SoundManager::instance(e))
            audioSource = s->PlaySfxAPosition(monster_world::Data(e).toiletRun, monster.position(), 1, true);
    monster.status->currentState = EMonsterState::chase;
}

void ChaseState_Toilet::Step() {
    dormant::KeepPosition(monster);
    if (!dormant::Attackable(monster)) {
        // Set before the change of state, because idle's OnEnter reads the flag. After the blink
        // idle checks the player again, so one who is attackable by then is chased on.
        if (idleState) idleState->NoMoreWait();
        GoTo(idleState);
        return;
    }
    if (AudioSource* a = audioSource.get()) {
        const Vector2 at = monster.position();
        a->transform().SetPosition({at.x, at.y, 0});
    }
    t += monster.time().deltaTime();
    // At frames of 0.125 s the path is renewed on every fourth one.
    if (t >= kRepath) {
        monster.RefreshChasePath(nullptr, 1);
        t = 0;
    }
    if (monster.ReachedPlayer()) GoTo(stateMachine.attackState.get());
}

void ChaseState_Toilet::Exit() {
    // The pooled source goes back to the pool: held on, a later stop would cut another sound short.
    if (AudioSource* a = audioSource.get()) a->Stop();
    audioSource = nullptr;
}

// ---- striking ----

AttackState_Toilet::AttackState_Toilet(MonsterStateMachine& machine, ToiletMon& t, Player* p)
    : MonState(machine, t, p), idleState(static_cast<IdleState_Toilet*>(machine.idleState.get())) {
    // Damage is timed by the animation's "hit" events, not by a clock. The handler is added once,
    // when the state is made, and so also hears events while other states run.
    machine.AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        if (e.name == "hit") OnHit();
    });
}

void AttackState_Toilet::OnEnter() {
    monster.StopChase();
    // The end of the swing is this state's own way out: a short idle, then a new chase if the
    // player can still be attacked.
    stateMachine.PlayAnim(monData.attackAnim, false, 1, [this] {
        if (idleState) idleState->NoMoreWait();
        stateMachine.ChangeState(idleState);
    });
    if (Player* p = player.get(); p && p->graphic) monster.LookAt(p->graphic->transform().position().x);
}

void AttackState_Toilet::OnHit() {
    // Every state hears every event of the rig: only a blow of this state's own swing counts.
    if (!stateMachine.Is(this)) return;
    Engine& e = monster.engine();
    if (SoundManager* s = SoundManager::instance(e)) s->PlaySfxs(monster_world::Data(e).toiletBites);
    Player* p = player.get();
    if (!p) return;
    // No distance is measured here; CanAttackBy alone decides. The direction is the monster's side
    // of the player: monster at x 3, player at 5 gives -1.
    if (p->CanAttackBy(monster))
        p->GetHit(monData.damage, SignOf(monster.position().x - p->position().x), monster.monsterType);
    if (p->graphic) monster.LookAt(p->graphic->transform().position().x);
}

}  // namespace sh
