/*
 * Drives a monster that hunts by sound through the states of standing, wandering, chasing and
 * attacking. The first three check for reach and otherwise call ListeningPlayerStep, which adds up
 * the player's movement; enough of it leads to heardPlayerStep and a chase. Events in the
 * animations drive the rest: "step" plays a footfall, and "hit" moves the attack on by one blow.
 * SetRoom has to come before listening, as it sets the position the first measurement starts from.
 */
#include "monsters/Figure.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEmitter.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

Vector2 RoomOrigin(const Room& room) {
    const Vector3 p = room.transform().position();
    return {p.x, p.y};
}

SoundManager* Sound(Component& c) {
    return SoundManager::instance(c.engine());
}

// The leap of an attack: a quarter of a second to two units short of the player on the monster's side,
// the body lifted in an arc on the way.
Task Leap(Figure* figure, Player* player) {
    // The start is fixed but the landing point is worked out anew each frame, so the leap follows
    // a player who moves.
    const Vector2 start = figure->position();
    float t = 0;
    figure->LookAt(player->position().x);
    while (t < 1) {
        const Vector2 pp = player->position();
        // A monster at x 4 and a player at 10 give a landing point of 8; from the other side, at
        // 16, it is 12.
        const Vector2 target{pp.x - 2 * SignOf(pp.x - figure->position().x), pp.y};
        t += 4 * figure->time().deltaTime();
        figure->SetPos(start + (target - start) * t);
        // On level ground the lift peaks halfway, at 2 times 0.5 times 0.5 = 0.5 units; a landing
        // point one unit higher halves that.
        figure->Jump((2 - (target.y - start.y)) * t * (1 - t));
        co_await NextFrame{};
    }
    // t may have passed 1 on the last frame: the arc would leave the body below its floor point.
    figure->Jump(0);
    if (GameObject* g = player->graphic.get()) figure->LookAt(g->transform().position().x);
}
}  // namespace

// ---- Figure ----

std::unique_ptr<MonState> Figure::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Figure>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Figure::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Figure>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Figure::GetWanderingState(Player* p) {
    return std::make_unique<WanderingState_Figure>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Figure::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Figure>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Figure::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Figure>(*stateMachine, *this, p);
}

void Figure::SetRoom(Room& room) {
    Monster::SetRoom(room);
    if (ParticleEmitter* ps = stepVisualPS.get()) ps->transform().SetParent(&room.transform(), true);
    currentDist_ = 0;
    ratioY_ = monster_world::RatioY(engine());
    // Heard from where the player stands now: left at the origin, the first listen would take the
    // player's whole distance from it for one step.
    if (player()) oldPlayerPos_ = player()->position();
}

void Figure::Destroy() {
    // The step mark lives in the room, not under the monster: it goes with it all the same.
    if (ParticleEmitter* ps = stepVisualPS.get()) engine().scene().Destroy(&ps->gameObject());
    stepVisualPS = nullptr;
    Monster::Destroy();
}

void Figure::ListeningPlayerStep() {
    Player* p = player();
    if (!p) return;
    const Vector2 now = p->position();
    if (!p->CanAttackBy(*this) || p->goingThroughDoor()) {
        // The position is still followed while the player can't be caught or is in a door, so
        // ground covered meanwhile isn't counted later. The sum gathered so far is kept.
        oldPlayerPos_ = now;
        return;
    }
    const Vector2 d = now - oldPlayerPos_;
    // Depth is scaled up before measuring: at a ratio of 1.8, 0.1 units up the floor count as
    // 0.18.
    const float moved = Vector2{d.x, d.y * ratioY_}.magnitude();
    oldPlayerPos_ = now;
    // Each call is judged alone: a movement at or below the limit is dropped, not saved up, so
    // slow creeping never adds up to a step.
    if (moved <= def.silentStep) return;
    currentDist_ += moved;
    if (currentDist_ < def.heardAfter) return;
    currentDist_ = 0;
    heardPlayerStep();
}

void Figure::heardPlayerStep() {
    if (ParticleEmitter* ps = stepVisualPS.get()) {
        const Vector2 at = player() ? player()->position() : position();
        ps->transform().SetPosition({at.x, at.y, 0});
        ps->Play();
    }
    MonsterStateMachine& sm = *stateMachine;
    if (sm.Is(sm.chaseState.get()))
        sm.chaseState->Enter();  // a fresh path to where the player is now
    else
        sm.ChangeState(sm.chaseState.get());
    if (firstDetect_) return;
    // Set before the sound is tried, so the roar is asked for only once, even if it could not
    // play.
    firstDetect_ = true;
    if (SoundManager* s = Sound(*this)) {
        audioSource_ =
            s->PlaySfxAPosition(monster_world::Data(engine()).fingureDetect, position(), 0.8f, false);
        if (AudioSource* a = audioSource_.get()) a->SetMaxDistance(50);
    }
}

void Figure::UpdateAudioPos() {
    if (AudioSource* a = audioSource_.get()) {
        const Vector2 p = position();
        a->transform().SetPosition({p.x, p.y, 0});
    }
}

void Figure::PlayStep() {
    SoundManager* s = Sound(*this);
    if (!s) return;
    const Vector2 p = position();
    s->PlayRndSfxAtPosition({p.x, p.y, 0}, false, 0, monster_world::Data(engine()).seekSteps);
    // Its steps are the warning: a player in its room who reads captions is told of them.
    if (player() && player()->currentRoom().get() == currentRoom.get()) s->ShowCaption(monsterData.caption);
}

// ---- appearing ----

void AppearState_Figure::OnEnter() {
    Room* room = monster.currentRoom.get();
    if (room) {
        const Vector2 o = RoomOrigin(*room);
        Random& dice = monster.random();
        const float x = dice.Range(-1.f, 6.f);
        const float y = dice.Range(-5.f, -2.8f);
        monster.SetPos({o.x + x, o.y + y});
    }
    stateMachine.ChangeState(stateMachine.idleState.get());
}

// ---- standing ----

IdleState_Figure::IdleState_Figure(MonsterStateMachine& machine, Figure& f, Player* p)
    : MonIdleState(machine, f, p), figure(f) {}

void IdleState_Figure::OnEnter() {
    Random& dice = monster.random();
    // The short wait is used up here: noWait is cleared, so the stand after this one is of normal
    // length unless a chase sets it again.
    idleTime = noWait ? dice.Range(0.2f, 0.5f) : dice.Range(1.5f, 3.f);
    noWait = false;
    monster.Look(monster.facing() != 0 ? monster.facing() : (dice.value() < 0.5f ? -1 : 1));
    MonsterStatus& s = *monster.status;
    s.currentState = EMonsterState::idle;
    s.posX = monster.position().x;
    s.posY = monster.position().y;
}

void IdleState_Figure::Step() {
    if (idleTime <= 0) return;
    idleTime -= monster.time().deltaTime();
    // The timer is tested first, so on the frame it runs out wandering wins over an attack; the
    // wandering state then makes the reach test itself.
    if (idleTime <= 0)
        GoTo(stateMachine.wanderingState.get());
    else if (monster.ReachedPlayer())
        GoTo(stateMachine.attackState.get());
    else
        figure.ListeningPlayerStep();
}

// ---- wandering ----

WanderingState_Figure::WanderingState_Figure(MonsterStateMachine& machine, Figure& f, Player* p)
    : MonState(machine, f, p), figure(f) {
    // Added once, when the state is built. Adding it in OnEnter would pile up handlers and sound a
    // step more often with each walk.
    machine.AddHandleEvent([&f](TrackEntry&, const EventKey& e) {
        if (e.name == "step") f.PlayStep();
    });
}

void WanderingState_Figure::OnEnter() {
    Room* room = monster.currentRoom.get();
    if (!room) return;
    Random& dice = monster.random();
    // Whole grid steps: up to 6 units sideways and 4.5 in depth. A roll of 0 and 0 picks the spot
    // it stands on.
    const int i = dice.RangeInclusive(-3, 3), j = dice.RangeInclusive(-3, 3);
    const GameData& data = monster_world::Data(monster.engine());
    const Vector2 o = RoomOrigin(*room);
    targetPos = monster.position() + Vector2{2.f * static_cast<float>(i), 1.5f * static_cast<float>(j)};
    // Depth is clamped first because the width allowed depends on it: with a space ratio of 0.8, a
    // side limit of 10 becomes 8.
    targetPos.y = std::clamp(targetPos.y, o.y + data.romRangeY.x, o.y + data.romRangeY.y);
    const float s = room->GetSpaceRatio(targetPos.y);
    targetPos.x = std::clamp(targetPos.x, o.x + s * data.romRangeX.x, o.x + s * data.romRangeX.y);
    monster.RefreshChasePath(&targetPos, 0.4f);
}

void WanderingState_Figure::Step() {
    if (monster.ReachedPlayer())
        GoTo(stateMachine.attackState.get());
    else if (monster.ReachedEndOfPath())
        GoTo(stateMachine.idleState.get());
    else
        figure.ListeningPlayerStep();
}

// ---- running to the sound ----

ChaseState_Figure::ChaseState_Figure(MonsterStateMachine& machine, Figure& f, Player* p)
    : MonState(machine, f, p), figure(f), idleState(static_cast<IdleState_Figure*>(machine.idleState.get())) {
    // Registered once more, as the wandering state does: a running step sounds twice as heavy.
    machine.AddHandleEvent([&f](TrackEntry&, const EventKey& e) {
        if (e.name == "step") f.PlayStep();
    });
}

void ChaseState_Figure::OnEnter() {
    monster.RefreshChasePath(nullptr, 1);
    monster.status->currentState = EMonsterState::chase;
}

void ChaseState_Figure::Step() {
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    Player* p = player.get();
    if (!p || !p->CanAttackBy(monster)) {
        GoTo(idleState);
        return;
    }
    figure.UpdateAudioPos();
    if (monster.ReachedPlayer()) {
        GoTo(stateMachine.attackState.get());
    } else if (!monster.ReachedEndOfPath()) {
        // It goes on listening while it runs: another full distance of audible movement bends the
        // path to the player's new place.
        figure.ListeningPlayerStep();
    } else {
        // Must come before the switch, since the idle state's OnEnter reads the flag and clears
        // it. idleState is fetched in the constructor, so the machine's idle state has to be built
        // before this one.
        if (idleState) idleState->NoMoreWait();
        GoTo(idleState);
    }
}

// ---- attacking ----

AttackState_Figure::AttackState_Figure(MonsterStateMachine& machine, Figure& f, Player* p)
    : MonState(machine, f, p), figure(f) {
    machine.AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        if (e.name == "hit") OnHit();
    });
}

void AttackState_Figure::OnEnter() {
    monster.StopChase();
    stateMachine.PlayAnim(monData.attackAnim, false, 1,
                          [this] { stateMachine.ChangeState(stateMachine.idleState.get()); });
    if (Player* p = player.get()) stateMachine.StartSequence(Leap(&figure, p), "figureLeap");
    // Each attack counts from 0 again, so its first blow is a knock-down even if the last attack
    // was cut short.
    hitId = 0;
}

void AttackState_Figure::Step() {
    Player* p = player.get();
    if (GameObject* g = p ? p->graphic.get() : nullptr) monster.LookAt(g->transform().position().x);
}

// Called on each "hit" event, and hitId picks the effect: 0 knocks the player down, 1 to 4 beat
// them, 5 and up kill. The animation thus needs six hits for a kill.
void AttackState_Figure::OnHit() {
    SoundManager* s = Sound(monster);
    const GameData& data = monster_world::Data(monster.engine());
    if (s) s->PlayRndSfx(data.figurePunchs);
    Player* p = player.get();
    if (hitId == 0) {
        if (s) s->PlaySfx(data.fingureJump, 0, 0.8f, false);
        // Only this blow asks whether the player can be caught; a miss ends the attack and goes
        // back to idle.
        if (p && p->CanAttackBy(monster))
            p->Fall2Pepsi(static_cast<float>(-monster.facing()));
        else
            stateMachine.ChangeState(stateMachine.idleState.get());
        if (s) s->Vibrate(50);
    } else if (hitId <= 4) {
        if (p) p->DedHit();
        if (s) s->Vibrate(50);
    } else {
        if (p) p->Ded(monster.monsterType);
        if (s) {
            s->Vibrate(150);
            s->PlaySfx(data.fingureRoar, 0.3f, 0.8f, false);
        }
    }
    ++hitId;
}

}  // namespace sh
