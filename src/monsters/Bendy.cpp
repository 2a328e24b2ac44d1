/*
 * Drives a monster through four states: stone, a short pause, the chase and the blow. Waking
 * starts a delayed sequence that ends in turn(), which enters the idle state; leaving the stone
 * state swaps the statue for the body. Idle is the hub: it chooses between chase and stone, and
 * both a lost chase and a finished blow come back to it. The monster itself keeps what outlasts a
 * state, namely the way the statue faces and the sound of the transformation.
 */
#include "monsters/Bendy.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/Dormant.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PathAgent.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
constexpr float kRepath = 0.5f;  // seconds between fresh paths to the player

// Holds a plain pointer across the wait, so the sequence must not outlive the monster that starts
// it.
Task TurnLater(Bendy* bendy) {
    co_await Seconds(bendy->def.turnDelay);
    bendy->turn();
}
}  // namespace

// ---- Bendy ----

void Bendy::Awake() {
    Monster::Awake();
    // Stone does not walk: the agent runs only once a chase asks for a path.
    if (PathAgent* a = pathAgent.get()) a->SetEnabled(false);
    // The sign is read here, before Update begins to overwrite the scale: an x scale of -1.2 gives
    // -1, and zero counts as 1.
    if (GameObject* s = statue.get()) statueFacing_ = s->transform().localScale().x < 0 ? -1 : 1;
    if (Collider2D* c = triggerCol.get())
        if (WakeArea* area = c->gameObject().GetComponent<WakeArea>())
            area->onBodyEnter = [this](Collider2D&) {
                if (dormant::Attackable(*this)) BendyTransform();
            };
}

void Bendy::Update() {
    Monster::Update();
    // The stone stands at the monster's depth like the body does: its size follows the floor.
    if (GameObject* s = statue.get(); s && s->activeSelf()) {
        const float r = depthScale();
        // Replaces the template's scale entirely; only its sign survives, through statueFacing_. A
        // depth scale of 0.8 facing left gives (-0.8, 0.8, 1).
        s->transform().SetLocalScale({r * static_cast<float>(statueFacing_), r, 1});
    }
    UpdateSoundPos();
}

void Bendy::Destroy() {
    if (AudioSource* a = audioSource_.get()) a->Stop();
    audioSource_ = nullptr;
    Monster::Destroy();
}

std::unique_ptr<MonState> Bendy::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Bendy>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Bendy::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Bendy>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Bendy::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Bendy>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Bendy::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Bendy>(*stateMachine, *this, p);
}

void Bendy::BendyTransform() {
    // Without a room there is no blink, but the turn is still scheduled.
    if (Room* room = currentRoom.get()) room->LightFlashing(1, 0.2f, 0.2f);
    StartSequence(TurnLater(this), "bendyTurn");
}

void Bendy::turn() {
    MonsterStateMachine* sm = stateMachine.get();
    if (!sm) return;
    // Comes before the sound checks, so the early return below skips only the sound and caption,
    // never the change of state.
    sm->ChangeState(sm->idleState.get());
    // Only one source is tracked for following the monster, so a second sound is not started while
    // the first still plays.
    if (audioSource_ && audioSource_->isPlaying()) return;
    if (SoundManager* s = SoundManager::instance(engine())) {
        const Vector2 p = position();
        audioSource_ =
            s->PlayRndSfxAtPosition({p.x, p.y, 0}, false, 0, monster_world::Data(engine()).bendyTransform);
        // The sound is played wherever the monster is, but the caption is shown only when the
        // player is in the same room.
        if (player() && player()->currentRoom().get() == currentRoom.get())
            s->ShowCaption(monsterData.caption);
    }
}

void Bendy::Turn2Statue(bool toStatue) {
    GameObject* s = statue.get();
    if (!s) return;
    if (toStatue) {
        // Stone again where it stands, facing the way it last looked.
        if (facing() != 0) statueFacing_ = facing();
        s->SetActive(true);
        return;
    }
    s->SetActive(false);
    // The body takes over the statue's direction, so the figure does not flip as the stone gives
    // way.
    Look(statueFacing_);
}

void Bendy::UpdateSoundPos() {
    AudioSource* a = audioSource_.get();
    if (!a) return;
    if (!a->isPlaying()) {
        audioSource_ = nullptr;  // back in the pool: another sound may have it now
        return;
    }
    const Vector2 p = position();
    a->transform().SetPosition({p.x, p.y, 0});
}

// ---- a statue ----

AppearState_Bendy::AppearState_Bendy(MonsterStateMachine& machine, Bendy& b, Player* p)
    : MonState(machine, b, p), bendy(b) {}

void AppearState_Bendy::OnEnter() {
    // Its body hidden behind the stone. A statue placed with its room stands before the room's path grid is
    // scanned: with nothing to stop, asking the grid for a stop would only be refused.
    const PathAgent* agent = monster.pathAgent.get();
    if (agent && agent->enabled())
        monster.Hide(true);
    else if (monster.transform().childCount() > 0)
        monster.transform().GetChild(0)->gameObject().SetActive(false);
    bendy.Turn2Statue(true);
    // Cleared on every entry, so a monster that went back to stone can be woken again.
    detected = false;
    monster.status->currentState = EMonsterState::appear;
}

void AppearState_Bendy::Step() {
    // Once detected, later frames stop here. Otherwise each frame of the turn delay, about 26 at
    // 60 frames a second for 0.44 seconds, would start another blink and turn.
    if (detected || !dormant::Attackable(monster) || !monster.PlayerNearBy()) return;
    detected = true;
    bendy.BendyTransform();
}

void AppearState_Bendy::Exit() {
    monster.Hide(false);
    bendy.Turn2Statue(false);
}

// ---- woken: a moment's pause ----

void IdleState_Bendy::OnEnter() {
    MonIdleState::OnEnter();
    // Drawn afresh on each entry, so the pause differs from one waking to the next.
    idleTime = monster.random().Range(0.2f, 0.4f);
    idleTime1 = 0.3f;
    monster.status->currentState = EMonsterState::idle;
}

void IdleState_Bendy::Step() {
    if (!dormant::TwoWaits(monster, idleTime, idleTime1)) return;
    // Decided after the waits, not on entry: a player who gets out of reach during the pause sends
    // it back to stone. After a blow the same test decides whether it runs again.
    GoTo(dormant::Attackable(monster) ? stateMachine.chaseState.get() : stateMachine.appearState.get());
}

// ---- running ----

ChaseState_Bendy::ChaseState_Bendy(MonsterStateMachine& machine, Bendy& b, Player* p)
    : MonState(machine, b, p), bendy(b) {
    // Registered on the machine once, when the state is built, and not on each entry, which would
    // add another footstep sound every time. It does not check which state is current.
    machine.AddHandleEvent([&b](TrackEntry&, const EventKey& e) {
        if (e.name != "step") return;
        if (SoundManager* s = SoundManager::instance(b.engine())) {
            const Vector2 at = b.position();
            s->PlayRndSfxAtPosition({at.x, at.y, 0}, false, 0, monster_world::Data(b.engine()).seekSteps);
        }
    });
}

void ChaseState_Bendy::OnEnter() {
    t = 0;
    if (player) monster.LookAt(player->position().x);
    // The first path is asked for at once; the timer, reset above, governs only the later ones.
    monster.RefreshChasePath(nullptr, 1);
    monster.status->currentState = EMonsterState::chase;
    dormant::KeepPosition(monster);
}

void ChaseState_Bendy::Step() {
    dormant::KeepPosition(monster);
    // Tested before the path and reach checks, so a player out of reach is neither followed nor
    // struck. Idle then leads on to stone if nothing changes.
    if (!dormant::Attackable(monster)) {
        GoTo(stateMachine.idleState.get());
        return;
    }
    bendy.UpdateSoundPos();
    t += monster.time().deltaTime();
    if (t >= kRepath) {
        monster.RefreshChasePath(nullptr, 1);
        t = 0;
    }
    if (monster.ReachedPlayer()) GoTo(stateMachine.attackState.get());
}

// ---- the blow ----

AttackState_Bendy::AttackState_Bendy(MonsterStateMachine& machine, Bendy& b, Player* p)
    : MonState(machine, b, p) {
    // The handler captures this state, so the state must live as long as the machine can deliver
    // events to it.
    machine.AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        if (e.name == "hit") OnHit();
    });
}

void AttackState_Bendy::OnEnter() {
    monster.StopChase();
    // The end of the animation is what leaves this state; Step has no exit of its own.
    stateMachine.PlayAnim(monData.attackAnim, false, 1,
                          [this] { stateMachine.ChangeState(stateMachine.idleState.get()); });
}

void AttackState_Bendy::Step() {
    if (Player* p = player.get(); p && p->graphic) monster.LookAt(p->graphic->transform().position().x);
}

void AttackState_Bendy::OnHit() {
    // The handler stays registered outside the attack, so a "hit" event that arrives in another
    // state is dropped here.
    if (!stateMachine.Is(this)) return;
    Player* p = player.get();
    // Judged at the moment of the hit, not when the swing starts: a player who is going through a
    // door by then survives, and no laugh is played.
    if (!p || !p->CanAttackBy(monster) || p->goingThroughDoor()) return;
    p->Ded(monster.monsterType);
    Engine& e = monster.engine();
    if (SoundManager* s = SoundManager::instance(e)) s->PlayRndSfx(1, 1, monster_world::Data(e).bendyLaughs);
}

}  // namespace sh
