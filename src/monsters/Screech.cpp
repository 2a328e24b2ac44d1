/*
 * Runs a monster that waits unseen, slips in behind the player and strikes unless the player turns
 * round. The hiding state counts down to an approach, the chase state puts the monster back behind
 * the player every frame, and the attack state gives a warning before a sequence deals the damage.
 * Being caught breaks off both chase and attack, and the routes end in hiding again, where the
 * countdown starts afresh. The free helpers for space, facing and placement are shared by these
 * states, so a change to one affects several of them.
 */
#include "monsters/Screech.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

bool SpaceBehind(Player& player, const Monster& monster) {
    const float dist = monster.monsterData.attackDist;
    if (!player.CheckAvailableSpaceBehind(dist)) return false;
    // The side walls hold nothing the cast finds; the floor's own ends count as walls too.
    const Room* room = player.currentRoom().get();
    // Without a room there are no floor limits to test, so the cast alone decides.
    if (!room) return true;
    const Vector2 p = player.position();
    // A player at 10 facing right with attackDist 3 needs x 7 to lie within the floor's limits at
    // the player's own y.
    const float x = p.x - static_cast<float>(player.axisDir().x) * dist;
    const auto [lo, hi] = room->limitX(p.y);
    return x >= lo && x <= hi;
}

namespace {
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

// Attackable and with room for the monster behind its back.
bool RoomBehind(Player& p, const Monster& m) {
    return p.CanAttackBy(m) && SpaceBehind(p, m);
}

// Whether the player can be attacked is asked after the first 0.1 s, so one who hides in that time
// is not hurt. Either way the monster withdraws 0.4 s later.
Task Strike(MonsterStateMachine* machine, Monster* monster) {
    co_await Seconds(0.1f);
    monster->Hide(false);
    if (!monster->monsterData.attackAnim.empty())
        machine->PlayAnim(monster->monsterData.attackAnim, false, 1);
    if (Player* p = monster->player(); p && p->CanAttackBy(*monster))
        p->GetHit(monster->monsterData.damage, SignOf(monster->position().x - p->position().x),
                  monster->monsterType);
    co_await Seconds(0.4f);
    machine->ChangeState(machine->hidingState.get());
}

// Used when the attack is broken off: the monster shows itself for 0.3 s and then hides, without
// passing through the idle state.
Task Caught(MonsterStateMachine* machine, Monster* monster) {
    monster->Hide(false);
    if (!monster->monsterData.idleAnim.empty()) machine->PlayAnim(monster->monsterData.idleAnim, true, 1);
    co_await Seconds(0.3f);
    machine->ChangeState(machine->hidingState.get());
}
}  // namespace

bool FaceToFace(const Monster& monster, const Player& player) {
    const float dir2Player = SignOf(player.position().x - monster.position().x);
    // Opposite facings alone would also fit two backs turned to each other, so the player must
    // stand on the side the monster faces. A monster at 0 facing right and a player at 5 facing
    // left pass; the same player at -5 does not.
    return monster.facing() * player.axisDir().x < 0 && dir2Player == static_cast<float>(monster.facing());
}

void PlaceBehind(Monster& monster, const Player& player) {
    const Vector2 p = player.position();
    monster.SetPos({p.x - static_cast<float>(player.axisDir().x) * monster.monsterData.attackDist, p.y});
    monster.LookAt(p.x);
}

// ---- Screech ----

void Screech::SetRoom(Room& room) {
    Monster::SetRoom(room);
    // Before the states are made both the idle slot and the current state are empty, so this
    // changes nothing.
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->idleState.get());
}

std::unique_ptr<MonState> Screech::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Screech>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Screech::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Screech>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Screech::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Screech>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Screech::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Screech>(*stateMachine, *this, p);
}
std::unique_ptr<MonHidingState> Screech::GetHidingState(Player* p) {
    return std::make_unique<HidingState_Screech>(*stateMachine, *this, p);
}

// ---- appearing: straight into waiting ----

void AppearState_Screech::OnEnter() {
    stateMachine.ChangeState(stateMachine.hidingState.get());
}

// ---- lying in wait ----

void HidingState_Screech::canMoveBehind(bool value) {
    // Only a change counts; otherwise every frame with free space would restart the countdown and
    // it would never run out.
    if (value == _canMoveBehind) return;
    _canMoveBehind = value;
    if (value) startToChase = monster.random().Range(4.f, 5.f);
}

void HidingState_Screech::OnEnter() {
    startToChase = monster.random().Range(4.f, 5.f);
}

void HidingState_Screech::Step() {
    Player* p = player.get();
    // While the player cannot be attacked the countdown stands still and the last known space is
    // kept.
    if (!p || !p->CanAttackBy(monster)) return;
    canMoveBehind(SpaceBehind(*p, monster));
    if (startToChase > 0) startToChase -= monster.time().deltaTime();
}

MonState* HidingState_Screech::Next() {
    Player* p = player.get();
    if (!p || !p->CanAttackBy(monster)) return nullptr;
    // A countdown that ran out with no space behind waits for space, which restarts it.
    return startToChase <= 0 && _canMoveBehind ? stateMachine.chaseState.get() : nullptr;
}

// ---- lurking behind the player ----

void ChaseState_Screech::OnEnter() {
    Player* p = player.get();
    if (!p || !SpaceBehind(*p, monster)) {
        stateMachine.ChangeState(stateMachine.hidingState.get());
        return;
    }
    PlaceBehind(monster, *p);
    monster.Hide(true);
    chaseDuration = monster.random().Range(3.f, 5.f);
    // The count survives from one chase to the next and is drawn again only once used up. With 2,
    // the first catch shows the monster, the second sends it straight to hiding, and the next
    // chase draws a new count.
    if (chaseTime == 0) chaseTime = monster.random().RangeInclusive(2, 4);
}

void ChaseState_Screech::Step() {
    Player* p = player.get();
    if (!p || !p->CanAttackBy(monster)) {
        GoTo(stateMachine.hidingState.get());
        return;
    }
    dir2Player = SignOf(p->position().x - monster.position().x);
    // Must be tested before PlaceBehind, which would move the monster behind the turned player and
    // hide the catch.
    f2f = FaceToFace(monster, *p);
    if (f2f) {
        // Caught: it shows itself, unless that was the last time - then it slips away unseen.
        --chaseTime;
        GoTo(chaseTime <= 0 ? static_cast<MonState*>(stateMachine.hidingState.get())
                            : stateMachine.idleState.get());
        return;
    }
    PlaceBehind(monster, *p);
    // The attack is considered only after the 3 to 5 seconds of lurking have passed.
    if (chaseDuration > 0) {
        chaseDuration -= monster.time().deltaTime();
        return;
    }
    dir = p->position() - monster.position();
    dir.y *= monster_world::RatioY(monster.engine());
    // Placed exactly attackDist away; the tolerance absorbs the rounding of that placement.
    if (dir.magnitude() <= monData.attackDist + 1e-3f) GoTo(stateMachine.attackState.get());
}

// ---- caught: seen for a moment ----

MonState* IdleState_Screech::Next() {
    // Once seen for its time, it resumes the chase if the player is still open to attack with
    // space behind, and hides otherwise.
    if (!TimerDone()) return nullptr;
    Player* p = player.get();
    if (p && RoomBehind(*p, monster)) return stateMachine.chaseState.get();
    return stateMachine.hidingState.get();
}

// ---- the screech and the strike ----

void AttackState_Screech::OnEnter() {
    prepareAttack = 2;
    Engine& e = monster.engine();
    SoundManager* sm = SoundManager::instance(e);
    AudioSystem* audio = e.GetSystem<AudioSystem>();
    if (sm && audio && !monData.attackClip.empty()) {
        if (AudioClipPtr clip = audio->GetClip(monData.attackClip)) sm->PlaySfx(clip, 0, 0.8f, false);
    }
    if (sm) sm->ShowCaption(monData.caption);
}

void AttackState_Screech::Step() {
    // At zero or below a strike or catch sequence is already under way, and this keeps a second
    // from starting.
    if (prepareAttack <= 0) return;
    prepareAttack -= monster.time().deltaTime();
    Player* p = player.get();
    if (!p) return;
    dir2Player = SignOf(p->position().x - monster.position().x);
    f2f = FaceToFace(monster, *p);
    if (f2f) {
        stateMachine.StartSequence(Caught(&stateMachine, &monster), "screechCaught");
        prepareAttack = 0;
        return;
    }
    PlaceBehind(monster, *p);
    // On the frame the warning runs out the strike takes over; from then on the monster is no
    // longer moved, and turning round no longer stops it.
    if (prepareAttack <= 0) stateMachine.StartSequence(Strike(&stateMachine, &monster), "screechStrike");
}

}  // namespace sh
