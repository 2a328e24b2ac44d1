/*
 * Drives a monster that rises, chases the player from room to room and calls down a bolt once it
 * is close. The appear state leads to the chase, which goes to idle while the player is out of
 * reach, to the attack when near, and into a door walk whose callback returns to the chase. A
 * target room, set on the first chase or restored from the saved status, decides when it gives up.
 * The bolt hangs under the room instead of the monster, so SeekMon moves and destroys it
 * separately.
 */
#include "monsters/Seek.h"

#include <cmath>

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AnimationState.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"

namespace sh {

namespace {
constexpr float kPathRefresh = 0.5f;  // seconds between new paths toward the player

float SignOf(float x) {
    return x < 0 ? -1.f : 1.f;
}

BackgroundMusic* Music(Engine& engine) {
    return BackgroundMusic::instance(engine);
}
}  // namespace

// ---- SeekMon ----

std::unique_ptr<MonState> SeekMon::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Seek>(*stateMachine, *this, p);
}
std::unique_ptr<MonIdleState> SeekMon::GetIdleState(Player* p) {
    return std::make_unique<IdleState_Seek>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> SeekMon::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Seek>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> SeekMon::GetAttackState(Player* p) {
    return std::make_unique<AttackState_Seek>(*stateMachine, *this, p);
}

void SeekMon::Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) {
    if (SkeletonAnimation* bolt = boltSkeleton.get()) bolt->gameObject().SetActive(false);
    const bool restored = inStatus != nullptr;
    Monster::Init(room, inStatus);
    // Import replaces the target room and marks it as set, so a later entry into the chase keeps
    // the restored value instead of counting from the current room.
    if (restored)
        if (auto* chase =
                static_cast<ChaseState_Seek*>(stateMachine ? stateMachine->chaseState.get() : nullptr))
            chase->Import(status->seekTargetRoomId);
    // No ad may cut into a chase, and no room's own tune may drown the chase tune.
    monster_world::DemandNoInterAds(engine(), true);
}

void SeekMon::Destroy() {
    // The bolt lives under the room, out of the monster's own tree.
    if (SkeletonAnimation* bolt = boltSkeleton.get()) engine().scene().Destroy(&bolt->gameObject());
    // Cleared so that nothing later in the teardown can reach the destroyed bolt through it.
    boltSkeleton = nullptr;
    Monster::Destroy();
    monster_world::DemandNoInterAds(engine(), false);
}

void SeekMon::SetRoom(Room& room) {
    Monster::SetRoom(room);
    // The bolt follows the monster into each new room; if it already hangs there, nothing is done.
    if (SkeletonAnimation* bolt = boltSkeleton.get())
        if (bolt->transform().parent() != &room.transform())
            bolt->transform().SetParent(&room.transform(), true);
}

// Starts two separate timelines: Strike decides the damage, while the end of the bolt animation
// calls finished. Changing boltDelay therefore moves the picture and the end of the attack but not
// the moment of the hit.
void SeekMon::Attack(std::function<void()> finished) {
    boltFinished_ = std::move(finished);
    StartSequence(Strike(), "seekStrike");
    SkeletonAnimation* bolt = boltSkeleton.get();
    auto entry = bolt && bolt->valid()
                     ? (bolt->gameObject().SetActive(true), bolt->SetAnimation("bolt", false))
                     : nullptr;
    // Also taken when the rig has no bolt animation to play. With a boltDelay of 1 the attack then
    // ends after 1.5 s.
    if (!entry || !entry->animation()) {
        // Without a bolt to watch the attack still ends, when the bolt would have.
        if (bolt) bolt->gameObject().SetActive(false);
        Invoke(
            [this] {
                // Moved into a local before the call, because finished may lead to a new attack
                // that assigns boltFinished_ while this one is still running.
                if (auto f = std::move(boltFinished_)) f();
            },
            def.boltDelay + 0.5f);
        return;
    }
    entry->delay = def.boltDelay;
    entry->onComplete.Add([this](TrackEntry&) {
        if (SkeletonAnimation* b = boltSkeleton.get()) b->gameObject().SetActive(false);
        if (auto f = std::move(boltFinished_)) f();
    });
}

// Fixes a mark at the player's place after markAt seconds and measures from it hitAt seconds
// later, so a player who moves off in between is missed. With 0.5 and 0.3 the hit is judged at
// about 0.8 s.
Task SeekMon::Strike() {
    for (float t = def.markAt; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Player* p = player();
    if (!p) co_return;
    const Vector2 mark = p->position() + Vector2{0, -0.2f};
    if (SkeletonAnimation* bolt = boltSkeleton.get()) bolt->transform().SetPosition({mark.x, mark.y, 0});
    for (float t = def.hitAt; t > 0; t -= time().deltaTime()) co_await NextFrame{};
    Vector2 d = p->position() - mark;
    // Depth counts for more than width: with a ratio of 1.8, a player 1 unit up from the mark is
    // 1.8 away, out of reach for an attackDist of 1.5.
    d.y *= monster_world::RatioY(engine());
    if (d.magnitude() < monsterData.attackDist && p->CanAttackBy(*this)) {
        p->GetHit(monsterData.damage, p->lookDir().x, monsterType);
        if (BackgroundMusic* music = Music(engine())) music->PlayRandomBGMusic();
    }
}

// ---- rising ----

void AppearState_Seek::OnEnter() {
    Player* p = player.get();
    // The rise happens once; entering again only renews the facing and the saved status.
    if (!first) {
        first = true;
        if (Room* room = p ? p->currentRoom().get() : nullptr) {
            const Vector3 rp = room->transform().position();
            // A room at (100, 0) puts the monster at (96, -4).
            monster.SetPos({rp.x - 4, rp.y - 4});
        }
        // The eye stays off during the rise and is switched on by the chase.
        if (GameObject* e = static_cast<SeekMon&>(monster).eye.get()) e->SetActive(false);
        // The chase starts when the animation completes, so its length sets the delay: at 0.7
        // speed, 1.4 s of animation takes 2 s.
        stateMachine.PlayAnim(monData.appearAnim, false, 0.7f,
                              [this] { stateMachine.ChangeState(stateMachine.chaseState.get()); });
        const GameData& data = monster_world::Data(monster.engine());
        if (SoundManager* sm = SoundManager::instance(monster.engine())) {
            sm->PlaySfxAPosition(data.seekAppear, monster.position(), 1, false, 40, 0.5f);
            sm->ShowCaption(monData.caption);
        }
        if (p) p->GetScared(SignOf(monster.position().x - p->position().x), 0.1f, false);
        if (BackgroundMusic* music = Music(monster.engine())) music->changeMusic(music->chaseClip);
    }
    if (p) monster.LookAt(p->position().x);
    MonsterStatus& s = *monster.status;
    s.currentState = EMonsterState::appear;
    s.posX = monster.position().x;
    s.posY = monster.position().y;
}

// ---- waiting for a hidden player ----

MonState* IdleState_Seek::Next() {
    Player* p = player.get();
    // The chase sends it here when the player hides; it resumes as soon as the player can be
    // attacked.
    return p && p->CanAttackBy(monster) ? stateMachine.chaseState.get() : nullptr;
}

// ---- the chase ----

ChaseState_Seek::ChaseState_Seek(MonsterStateMachine& machine, SeekMon& seek, Player* p)
    : MonState(machine, seek, p) {
    // Footfalls answer the rig's "step" events in every state.
    machine.AddHandleEvent([this](TrackEntry&, const EventKey& e) {
        if (e.name != "step") return;
        SoundManager* sm = SoundManager::instance(monster.engine());
        if (!sm) return;
        const Vector2 at = monster.position();
        sm->PlayRndSfxAtPosition({at.x, at.y, 0}, false, 0, monster_world::Data(monster.engine()).seekSteps);
    });
}

void ChaseState_Seek::Import(int target) {
    targetRoomId = target;
    first = true;
}

void ChaseState_Seek::OnEnter() {
    if (GameObject* e = static_cast<SeekMon&>(monster).eye.get()) e->SetActive(true);
    Room* own = monster.currentRoom.get();
    if (!first && own) {
        first = true;
        // Risen in room 5 with goThroughDoor 3, it follows as far as room 8. The number is kept in
        // the status so that a restored monster gives up at the same room.
        targetRoomId = own->roomId() + monData.goThroughDoor;
        monster.status->seekTargetRoomId = targetRoomId;
    }
    Player* p = player.get();
    if (p) monster.LookAt(p->position().x);
    // The path grid lies under the player's room: a player elsewhere is followed by the doors, not a path.
    if (p && p->currentRoom().get() == own) monster.RefreshChasePath(nullptr, 1);
    t = 0;
    // The first scream waits half a second after every entry into the chase.
    screamTime = monster.time().time() + 0.5;
    monster.status->currentState = EMonsterState::chase;
}

// Starts a scream every 1 to 3 seconds and carries the playing one along with the monster.
void ChaseState_Seek::Scream() {
    const double now = monster.time().time();
    if (now >= screamTime) {
        screamTime = now + monster.random().Range(1.f, 3.f);
        if (SoundManager* sm = SoundManager::instance(monster.engine())) {
            const Vector2 at = monster.position();
            screamAS = sm->PlayRndSfxAtPosition({at.x, at.y, 0}, false, 40,
                                                monster_world::Data(monster.engine()).seekScreams);
        }
    }
    if (AudioSource* s = screamAS.get(); s && s->isPlaying()) {
        const Vector2 at = monster.position();
        s->transform().SetPosition({at.x, at.y, 0});
    }
}

void ChaseState_Seek::Step() {
    // Set just before the room kills the monster, so neither this nor Next acts on it again.
    if (gone) return;
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    Scream();
    Player* p = player.get();
    Room* own = monster.currentRoom.get();
    Room* playerRoom = p ? p->currentRoom().get() : nullptr;
    if (!p || !own || !playerRoom) return;
    if (playerRoom == own) {
        // No new path toward a player out of reach; Next moves to the idle state.
        if (p->hidden() || p->pepsi()) return;
        t += monster.time().deltaTime();
        if (t >= kPathRefresh) {
            t = 0;
            monster.RefreshChasePath(nullptr, 1);
        }
        return;
    }
    // The target room is compared only when the player is elsewhere, so in its last room it still
    // hunts a player who stays there.
    if (own->roomId() < targetRoomId) {
        Follow(*own, *playerRoom);
        return;
    }
    // The player got beyond its last room: it lets them go.
    gone = true;
    if (BackgroundMusic* music = Music(monster.engine())) music->PlayRandomBGMusic();
    own->KillMonster(monster);
}

// Takes one door toward the player: the trap door the player went through, the way back out of a
// trap room, or a side door. Longer distances are covered door by door, as each walk ends by
// entering the chase again.
void ChaseState_Seek::Follow(Room& own, Room& playerRoom) {
    auto back = [this] { stateMachine.ChangeState(this); };
    if (playerRoom.isTrapRoom()) {
        if (TrapDoor* td = own.trapDoorPlayerGone()) td->MonsterGoThrough(monster, back);
    } else if (own.isTrapRoom()) {
        BackwardDoor* door = own.backwardDoor.get();
        TrapDoor* td = door ? door->connectedTrapDoor() : nullptr;
        Room* to = td ? td->currentRoom() : nullptr;
        // If a link between the doors is absent, the monster stays in the chase and tries again on
        // the next step.
        if (to)
            monster.ExitCurrentRoom(*to, own.leftDoorBehindAnchor(), td->behindPos(), td->frontPos(), back);
    } else {
        // The flag is true toward higher room numbers: from room 4 to a player in room 6 it is
        // true, to room 2 false.
        own.MonsterGoToOtherRoom(monster, own.roomId() < playerRoom.roomId(), back);
    }
    // Off the books of the room it is leaving by now: after its first door no room saves it. A door that
    // would lead out of the run moved nothing, and the monster stays where it is counted.
    if (!stateMachine.Is(stateMachine.goThroughDoorState.get())) return;
    if (Room* now = monster.currentRoom.get()) now->MonsterExit(monster);
}

MonState* ChaseState_Seek::Next() {
    // Step may already have begun a door walk, and naming another state here would cut it short.
    if (gone || !stateMachine.Is(this)) return nullptr;
    Player* p = player.get();
    // Attack and idle are judged only within one room; a player elsewhere is left to Step.
    if (!p || p->currentRoom().get() != monster.currentRoom.get()) return nullptr;
    if (p->hidden() || p->pepsi()) return stateMachine.idleState.get();
    return monster.ReachedPlayer() ? stateMachine.attackState.get() : nullptr;
}

void ChaseState_Seek::Exit() {
    // Leaving for any other state ends the path, so the monster does not keep walking through it.
    monster.StopChase();
}

// ---- the bolt ----

AttackState_Seek::AttackState_Seek(MonsterStateMachine& machine, SeekMon& s, Player* p)
    : MonState(machine, s, p), seek(s) {}

void AttackState_Seek::OnEnter() {
    monster.StopChase();
    seek.Attack([this] {
        // The bolt may finish after something else has changed the state, and must not pull the
        // monster back into the chase then.
        if (stateMachine.Is(this)) stateMachine.ChangeState(stateMachine.chaseState.get());
    });
}

}  // namespace sh
