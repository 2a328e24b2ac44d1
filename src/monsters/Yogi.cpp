/*
 * Drives the ceiling monster through a ring of states. Appear drops the body and hands over to
 * idle; idle pauses, then picks chase or hide; chase gives way to attack within reach; attack
 * returns to idle; hide climbs, waits and starts a new drop. The floor point moves by SetPos or a
 * chase path, while the height of the graphic is set apart from it through Jump. Animation events
 * named "step" and "hit" time the footsteps and the blows, so those follow the rig and not a
 * timer.
 */
#include "monsters/Yogi.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AnimationState.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
// Zero counts as positive, so a leap with both bodies at the same x still gets a side to land on.
float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

SoundManager* Sound(Component& c) {
    return SoundManager::instance(c.engine());
}

void Record(Monster& m, EMonsterState state) {
    m.status->currentState = state;
    m.status->posX = m.position().x;
    m.status->posY = m.position().y;
}

// The cast is unchecked: it holds because the states that call it are made by YogaMaster's own
// factories, which pass *this.
const YogaMasterDef& Def(const Monster& m) {
    return static_cast<const YogaMaster&>(m).def;
}

// True implies that s.player is set, which OnHit relies on when it uses the pointer without a test
// of its own.
bool Attackable(const MonState& s) {
    const Player* p = s.player.get();
    return p && p->CanAttackBy(s.monster);
}

// The leap of an attack: a fifth of a second to two units short of the player on the monster's side (and
// a little behind in depth), the body lifted in an arc on the way.
Task Leap(Monster* monster, Player* player) {
    const Vector2 start = monster->position();
    float t = 0;
    monster->LookAt(player->position().x);
    const GameData& data = monster_world::Data(monster->engine());
    if (SoundManager* s = Sound(*monster)) s->PlaySfx(data.yogiJump, 0, 0.8f, false);
    while (t < 1) {
        const Vector2 pp = player->position();
        // Worked out again each frame, so the leap follows a player who moves. With the player at
        // x 10 and the monster at 4 the sign is 1 and the target x is 8.
        const Vector2 target{pp.x - 2 * SignOf(pp.x - monster->position().x), pp.y + 0.5f};
        t += 5 * monster->time().deltaTime();
        monster->SetPos(start + (target - start) * std::min(t, 1.f));
        // t * (1 - t) peaks at a quarter halfway through: on level ground the body rises 2 * 0.25
        // = 0.5 units. A target higher up in depth flattens the arc.
        monster->Jump((2 - (target.y - start.y)) * t * (1 - t));
        co_await NextFrame{};
    }
    // t may have passed 1 on the last frame: the arc would leave the body below its floor point.
    monster->Jump(0);
    if (GameObject* g = player->graphic.get()) monster->LookAt(g->transform().position().x);
    if (SoundManager* s = Sound(*monster)) s->PlaySfx(data.yogiLand, 0, 0.8f, false);
}
}  // namespace

// ---- YogaMaster ----

void YogaMaster::WakeUp() {
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->appearState.get());
}

// Takes the eye point from the head bone's space through the bone's world transform and uses the
// result as the glow's local position. Without a glow, a rig or a head bone, the glow stays where
// it was.
void YogaMaster::LateUpdate() {
    GameObject* glow = eyes.get();
    MonsterStateMachine* sm = stateMachine.get();
    SkeletonAnimation* rig = sm ? sm->skeleton.get() : nullptr;
    if (!glow || !rig) return;
    if (const Bone* head = rig->skeleton().FindBone("head")) {
        const Vector2 at = head->world.Apply(kEyesInHead);
        glow->transform().SetLocalPosition({at.x, at.y, 0});
    }
}

float YogaMaster::GfxHeight() const {
    const GameObject* g = graphic();
    return g ? g->transform().localPosition().y : 0;
}

// This and the factories below dereference stateMachine, so it must be set before they are called.
std::unique_ptr<MonState> YogaMaster::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Yogi>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> YogaMaster::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Yogi>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> YogaMaster::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Yogi>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> YogaMaster::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Yogi>(*stateMachine, *this, p);
}
std::unique_ptr<MonHidingState> YogaMaster::GetHidingState(Player* p) {
    return std::make_unique<HideState_Yogi>(*stateMachine, *this, p);
}

// ---- dropping ----

void AppearState_Yogi::OnEnter() {
    // The drop point is relative to the room's origin: a room at x 20 gives 19 to 26. With no room
    // the monster drops where it already stands.
    if (Room* room = monster.currentRoom.get()) {
        const Vector3 o = room->transform().position();
        Random& dice = monster.random();
        const float x = dice.Range(-1.f, 6.f);
        const float y = dice.Range(-5.f, -2.8f);
        monster.SetPos({o.x + x, o.y + y});
    }
    Player* p = player.get();
    if (p) monster.LookAt(p->position().x);
    gfxPos = {0, Def(monster).dropHeight};
    monster.Jump(gfxPos.y);
    // The same state object serves every drop, so the speed left from the last fall has to be
    // cleared.
    acceleration = 0;
    if (SoundManager* s = Sound(monster)) {
        s->PlaySfxAPosition(monster_world::Data(monster.engine()).yogiFall, monster.position(), 1, false, 0,
                            0.3f);
        // The fall is the warning: a player in its room who reads captions is told of it.
        if (p && p->currentRoom().get() == monster.currentRoom.get()) s->ShowCaption(monData.caption);
    }
    Record(monster, EMonsterState::appear);
}

void AppearState_Yogi::Step() {
    // Height 0 means it has landed; further steps must not ask for idle or scare the player again.
    if (gfxPos.y <= 0) return;
    const float dt = monster.time().deltaTime();
    // Speed is updated before height. From the default height of 12 with gravity 24 the fall takes
    // about a second (12 = 24 / 2 * 1 * 1).
    acceleration -= Def(monster).gravity * dt;
    gfxPos.y += acceleration * dt;
    if (gfxPos.y <= 0) {
        gfxPos.y = 0;
        // Only a player in its room sees it land; one next door would start at nothing.
        Player* p = player.get();
        if (p && p->currentRoom().get() == monster.currentRoom.get())
            p->GetScared(SignOf(monster.position().x - p->position().x), 0, false);
        // No return here: the Jump below must still run with height 0, or the graphic would stay
        // at the last height above the floor.
        GoTo(stateMachine.idleState.get());
    }
    monster.Jump(gfxPos.y);
}

// ---- standing ----

void IdleState_Yogi::OnEnter() {
    MonIdleState::OnEnter();
    idleTime = monster.random().Range(0.5f, 1.f);
    idleTime1 = 0.5f;
    Record(monster, EMonsterState::idle);
}

// Two waits in a row, 1 to 1.5 seconds together. The turn to the player happens once, as the first
// runs out, and whether the player can be attacked is judged only at the end of the second.
void IdleState_Yogi::Step() {
    const float dt = monster.time().deltaTime();
    if (idleTime > 0) {
        idleTime -= dt;
        if (idleTime <= 0 && player) monster.LookAt(player->position().x);
        return;
    }
    // Once the second wait is used up nothing more happens until OnEnter refills both, so the next
    // state is asked for once.
    if (idleTime1 <= 0) return;
    idleTime1 -= dt;
    if (idleTime1 <= 0)
        GoTo(Attackable(*this) ? stateMachine.chaseState.get() : stateMachine.hidingState.get());
}

// ---- running after the player ----

ChaseState_Yogi::ChaseState_Yogi(MonsterStateMachine& machine, Monster& m, Player* p)
    : MonState(machine, m, p) {
    // Registered once, with the state object, and without a check of the current state, unlike the
    // "hit" handler of the attack.
    machine.AddHandleEvent([&m](TrackEntry&, const EventKey& e) {
        if (e.name != "step") return;
        if (SoundManager* s = Sound(m)) {
            const Vector2 at = m.position();
            s->PlayRndSfxAtPosition({at.x, at.y, 0}, false, 0, monster_world::Data(m.engine()).yogiSteps);
        }
    });
}

void ChaseState_Yogi::OnEnter() {
    t = 0;
    if (Player* p = player.get()) monster.LookAt(p->position().x);
    monster.RefreshChasePath(nullptr, 1);
    monster.status->currentState = EMonsterState::chase;
}

void ChaseState_Yogi::Step() {
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    // Losing the player leads to idle and not straight to hiding; idle then makes the choice after
    // its pause.
    if (!Attackable(*this)) {
        GoTo(stateMachine.idleState.get());
        return;
    }
    t += monster.time().deltaTime();
    if (t >= 0.5f) {
        monster.RefreshChasePath(nullptr, 1);
        t = 0;
    }
    if (monster.ReachedPlayer()) GoTo(stateMachine.attackState.get());
}

// ---- leaping and beating ----

AttackState_Yogi::AttackState_Yogi(MonsterStateMachine& machine, Monster& m, Player* p)
    : MonState(machine, m, p) {
    machine.AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        // A blow of an attack cut short (it went idle) must not land from an animation still fading.
        if (e.name == "hit" && stateMachine.Is(this)) OnHit();
    });
}

void AttackState_Yogi::OnEnter() {
    // Leap places the body itself through SetPos, so the chase must stop moving it first.
    monster.StopChase();
    // The end of the animation is what normally ends the attack. At a time scale of 0.8 it lasts
    // 1.25 times its length.
    auto entry = stateMachine.PlayAnim(monData.attackAnim, false, 1,
                                       [this] { stateMachine.ChangeState(stateMachine.idleState.get()); });
    if (entry) entry->timeScale = 0.8f;
    if (Player* p = player.get()) {
        targetPos = p->position();
        stateMachine.StartSequence(Leap(&monster, p), "yogiLeap");
    }
    hitId = 0;
}

void AttackState_Yogi::Step() {
    Player* p = player.get();
    if (GameObject* g = p ? p->graphic.get() : nullptr) monster.LookAt(g->transform().position().x);
}

// hitId counts from 0: blow 0 knocks the player down, 1 to 3 hurt, and 4, the fifth, kills. Only
// the first asks Attackable, since a player already down no longer counts as reachable.
void AttackState_Yogi::OnHit() {
    Player* p = player.get();
    if (hitId == 0) {
        if (Attackable(*this)) {
            p->Fall2Pepsi(static_cast<float>(-monster.facing()));
        } else {
            // Hidden (or gone) between the leap and the first blow: it missed.
            stateMachine.ChangeState(stateMachine.idleState.get());
            return;
        }
    } else {
        if (SoundManager* s = Sound(monster)) s->PlayRndSfx(monster_world::Data(monster.engine()).yogiBites);
        if (p) {
            if (hitId > 3)
                p->Ded(monster.monsterType);
            else
                p->DedHit();
        }
    }
    ++hitId;
}

// ---- climbing back up ----

void HideState_Yogi::OnEnter() {
    // Starts from the present height, so a body that is off the floor does not snap down before
    // climbing.
    gfxPos = {0, static_cast<YogaMaster&>(monster).GfxHeight()};
}

void HideState_Yogi::Step() {
    const float top = Def(monster).dropHeight;
    if (gfxPos.y < top) {
        // Eases towards one unit above the top, because easing towards the top itself would only
        // creep closer to it. From 0 to 12 takes about a third of a second; the min keeps a long
        // frame from overshooting.
        gfxPos.y += (top + 1 - gfxPos.y) * std::min(1.f, 8 * monster.time().deltaTime());
        monster.Jump(gfxPos.y);
        return;
    }
    if (Attackable(*this)) GoTo(stateMachine.appearState.get());
}

}  // namespace sh
