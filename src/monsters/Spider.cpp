#include "monsters/Spider.h"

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
#include "platform/Random.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

// A player who can be bitten now, or one lying on the floor (who takes no damage but still draws them on).
bool InPlay(Player& p, const Monster& m) {
    return p.CanAttackBy(m) || p.pepsi();
}

void Play(Monster& m, const AudioClipPtr& clip) {
    if (SoundManager* sm = SoundManager::instance(m.engine())) sm->PlaySfx(clip, 0, 0.8f, false);
}

float Dt(Monster& m) {
    return m.time().deltaTime();
}

// One leap: aim where the player is heading, crouch a moment, fly a third of a second in a throw's arc,
// then bite or drop. A miss close enough leaps again from where it landed.
Task Leap(MonsterStateMachine* machine, Spider* spider, Player* player) {
    const Vector2 target = player->position() + player->vel() * spider->def.aimAhead;
    float wait = spider->random().Range(0.1f, 0.15f);
    while (wait > 0) {
        co_await NextFrame{};
        wait -= Dt(*spider);
    }
    spider->LookAt(target.x);
    const Vector2 start = spider->position();
    const Vector2 d = target - start;
    const float h = spider->random().Range(6.f, 9.f);
    spider->StopChase();
    const GameData& data = monster_world::Data(spider->engine());
    if (SoundManager* sm = SoundManager::instance(spider->engine()))
        sm->PlaySfx(data.spiderJump, 0, 0.8f, false);
    // The body goes straight to the target; the graphic rises above that line as a throw from start to
    // target with vertical speed h would.
    float t = 0;
    while (t < 1) {
        t += 3 * Dt(*spider);
        spider->SetPos(start + d * t);
        spider->Jump((0.5f * h - d.y) * t * (1 - t));
        co_await NextFrame{};
    }
    // t may have passed 1 on the last frame: the arc would leave the graphic sunk below its floor point.
    spider->Jump(0);
    if (LandedOnPlayer(*spider, *player)) {
        if (InPlay(*player, *spider)) {
            Play(*spider, data.spiderBite);
            player->GetHit(spider->monsterData.damage, SignOf(spider->position().x - player->position().x),
                           spider->monsterType);
            if (Room* r = spider->currentRoom.get()) r->KillMonster(*spider);
        } else {
            machine->ChangeState(machine->chaseState.get());
        }
        co_return;
    }
    Play(*spider, data.spiderDrop);
    float pause = 0.5f;
    while (pause > 0) {
        spider->Avoidance();
        co_await NextFrame{};
        pause -= Dt(*spider);
    }
    if (Vector2::Distance(spider->position(), player->position()) <= spider->monsterData.attackDist)
        machine->attackState->Enter();  // a fresh leap without leaving the state
    else
        machine->ChangeState(machine->chaseState.get());
}
}  // namespace

bool LandedOnPlayer(Spider& spider, const Player& player) {
    PhysicsWorld* pw = spider.engine().GetSystem<PhysicsWorld>();
    if (!pw) return false;
    const LayerMask mask = pw->GetMask(monster_world::Data(spider.engine()).playerLM.layers);
    // The player's mask also holds the obstacles; a table or a wall beside the landing point is no bite.
    for (Collider2D* c : pw->OverlapCircle(spider.position(), spider.def.biteRadius, mask))
        if (c && &c->gameObject() == &player.gameObject()) return true;
    return false;
}

// ---- Spider ----

void Spider::SetRoom(Room& room) {
    Monster::SetRoom(room);
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->chaseState.get());
}

void Spider::WakeUp() {
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->appearState.get());
}

void Spider::Destroy() {
    // Bitten and gone mid-chase: its walk must not loop on in the room.
    if (MonsterStateMachine* sm = stateMachine.get())
        if (auto* chase = static_cast<ChaseState_Spider*>(sm->chaseState.get())) chase->Exit();
    Monster::Destroy();
}

std::unique_ptr<MonState> Spider::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Spider>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> Spider::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Spider>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Spider::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Spider>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Spider::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Spider>(*stateMachine, *this, p);
}

// ---- out of the drawer: a still moment ----

void AppearState_Spider::OnEnter() {
    monster.Look(monster.random().Range(0, 2) == 0 ? -1 : 1);
    monster.status->currentState = EMonsterState::appear;
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    MonHidingState* wait = stateMachine.hidingState.get();
    if (!wait) return;
    wait->SetData(
        monData.appearDelay, [this] { stateMachine.ChangeState(stateMachine.chaseState.get()); }, false);
    stateMachine.ChangeState(wait);
}

// ---- waiting for a player who hid or left ----

MonState* IdleState_Spider::Next() {
    Player* p = player.get();
    return p && p->CanAttackBy(monster) ? stateMachine.chaseState.get() : nullptr;
}

// ---- running at the player ----

ChaseState_Spider::ChaseState_Spider(MonsterStateMachine& machine, Monster& m, Player* p)
    : MonState(machine, m, p), delayTime(m.random().Range(0.1f, 1.f)) {}

void ChaseState_Spider::OnEnter() {
    monster.RefreshChasePath(nullptr, 1);
    t = 0;
    AudioSource* walking = audioSource.get();
    if (!walking || !walking->isPlaying()) {
        SoundManager* sm = SoundManager::instance(monster.engine());
        if (sm) {
            audioSource = sm->PlaySfxAPosition(monster_world::Data(monster.engine()).spiderWalk,
                                               monster.position(), 1, true, 0, 0);
            sm->ShowCaption(monData.caption);
        }
    }
    monster.status->currentState = EMonsterState::chase;
}

void ChaseState_Spider::Step() {
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    monster.Avoidance();
    if (AudioSource* s = audioSource.get()) {
        const Vector2 at = monster.position();
        s->transform().SetPosition({at.x, at.y, 0});
    }
    Player* p = player.get();
    if (!p || !InPlay(*p, monster)) {
        GoTo(stateMachine.idleState.get());
        return;
    }
    t += monster.time().deltaTime();
    if (t >= 0.5f) {
        monster.RefreshChasePath(nullptr, 1);
        t = 0;
    }
    if (delayTime > 0) {
        delayTime -= monster.time().deltaTime();
        return;
    }
    if (monster.ReachedPlayer()) GoTo(stateMachine.attackState.get());
}

void ChaseState_Spider::Exit() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    audioSource = nullptr;
}

// ---- the leap ----

void AttackState_Spider::OnEnter() {
    if (!monData.attackAnim.empty()) stateMachine.PlayAnim(monData.attackAnim, false, 1);
    if (Player* p = player.get())
        leap =
            stateMachine.StartSequence(Leap(&stateMachine, &static_cast<Spider&>(monster), p), "spiderLeap");
}

void AttackState_Spider::Exit() {
    // Called away in mid-air (the room woke it, it changed rooms): down to its floor point at once.
    stateMachine.StopSequence(leap);
    monster.Jump(0);
}

}  // namespace sh
