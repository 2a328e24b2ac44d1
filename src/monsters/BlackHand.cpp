#include "monsters/BlackHand.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SkeletonData.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
constexpr const char* kAttackAnim = "attack";
// What the rig plays once a grab is over, whatever the idle animation is.
constexpr const char* kAfterAttackAnim = "animation";
}  // namespace

// ---- appearing: straight into the sweep ----

MonState* AppearState_BlackHand::Next() {
    return stateMachine.idleState.get();
}

// ---- the sweep ----

void IdleState_BlackHand::SetData(float fromY, float toY) {
    from.y = fromY;
    to.y = toY;
}

void IdleState_BlackHand::OnEnter() {
    MonIdleState::OnEnter();
    monster.Look(1);
    currentPos = monster.position();
    from.x = to.x = currentPos.x;
    if (monster.random().Range(0, 2) == 0) {
        dir = 1;
        targetPos = to;
    } else {
        dir = -1;
        targetPos = from;
    }
    MonsterStatus& s = *monster.status;
    s.currentState = EMonsterState::idle;
    s.posX = currentPos.x;
    s.posY = currentPos.y;
}

void IdleState_BlackHand::Step() {
    Room* room = monster.currentRoom.get();
    const float ratio = room ? room->GetSpaceRatio(currentPos.y) : 1;
    currentPos =
        Vector2::MoveTowards(currentPos, targetPos, monData.moveSpeed * ratio * monster.time().deltaTime());
    monster.SetPos(currentPos);
    // Ends given the wrong way round make it turn on every frame, barely moving: a data slip, not a crash.
    if ((targetPos.y - currentPos.y) * static_cast<float>(dir) > 0.05f) return;
    if (dir > 0) {
        dir = -1;
        targetPos = from;
    } else {
        dir = 1;
        targetPos = to;
    }
}

// ---- BlackHand ----

std::unique_ptr<MonState> BlackHand::GetAppearState(Player* p) {
    return std::make_unique<AppearState_BlackHand>(*stateMachine, *this, p);
}

std::unique_ptr<MonIdleState> BlackHand::GetIdleState(Player* p) {
    return std::make_unique<IdleState_BlackHand>(*stateMachine, *this, p);
}

void BlackHand::Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) {
    Monster::Init(room, std::move(inStatus));
    const float roomY = room.isTrapRoom() ? room.transform().position().y : 0;
    MonsterStateMachine* sm = stateMachine.get();
    if (!sm) return;
    if (auto* idle = dynamic_cast<IdleState_BlackHand*>(sm->idleState.get()))
        idle->SetData(def.fromY + roomY, def.toY + roomY);
    // The blow kills whoever set the grab off, hidden since or not; a player already down dies once only.
    sm->AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        if (e.name != "hit") return;
        if (Player* p = player(); p && !p->pepsi()) p->Ded(monsterType);
    });
}

void BlackHand::OnTriggerEnter2D(Collider2D& other) {
    Player* p = player();
    // Only the player's own body sets it off: a monster crossing its line must not kill a player elsewhere.
    if (!p || other.gameObject().GetComponentInParent<Player>() != p || !p->CanAttackBy(*this)) return;
    MonsterStateMachine* sm = stateMachine.get();
    if (!sm) return;
    if (SoundManager* sound = SoundManager::instance(engine())) {
        sound->PlaySfx(monster_world::Data(engine()).tossItem, 0, 0.8f, false);
        sound->ShowCaption(monsterData.caption);
    }
    sm->PlayAnim(kAttackAnim, false, 1, [sm] { sm->PlayAnim(kAfterAttackAnim, true, 1); });
    Look(position().x - p->position().x < 0 ? -1 : 1);
}

}  // namespace sh
