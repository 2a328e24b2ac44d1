/*
 * Runs the rushing monster as a chain of passes. The appear state starts the warning, waits in the
 * hiding state, then gives the chase state its number of passes and enters it. Each frame the
 * chase moves a front from one pole toward the other and tests the stretch it swept against the
 * player; at the far pole it enters itself again, until no pass is left and the room kills the
 * monster. The two looping sounds belong to Rush, which the chase tells when to start and move
 * them.
 */
#include "monsters/Rush.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
Room* PlayerRoom(const Ref<Player>& p) {
    return p ? p->currentRoom().get() : nullptr;
}

// Started while the appear state is being entered, but warns a frame later, so Warn reads the
// player's room as it is then.
Task flickerNextFrame(Rush* rush) {
    co_await NextFrame{};
    rush->Warn();
}

}  // namespace

// ---- Rush ----

std::unique_ptr<MonState> Rush::GetAppearState(Player* p) {
    return std::make_unique<AppearState_Rush>(*stateMachine, *this, p);
}

std::unique_ptr<MonState> Rush::GetChaseState(Player* p) {
    return std::make_unique<ChaseState_Rush>(*stateMachine, *this, p);
}

// Called at the start of each pass. A sound still alive from an earlier pass is moved to the new
// start, so two loops never overlap.
void Rush::Howl(Vector2 pos) {
    if (AudioSource* s = moveAS_.get()) {
        s->transform().SetPosition({pos.x, pos.y, 0});
        return;
    }
    SoundManager* sm = SoundManager::instance(engine());
    if (!sm) return;
    moveAS_ = sm->PlaySfxAPosition(monster_world::Data(engine()).rushMove, pos, 1, true, 70, 0);
}

// Runs once per pass, when the front reaches the player's room; a sound left from an earlier pass
// is restarted instead of doubled.
void Rush::Show() {
    if (AudioSource* s = showAS_.get()) {
        s->Stop();
        s->Play();
        return;
    }
    SoundManager* sm = SoundManager::instance(engine());
    if (!sm) return;
    showAS_ = sm->PlaySfxAPosition(monster_world::Data(engine()).rushShow, position(), 1, true, 30, 0);
}

// Reads the monster's own position, so the chase calls it after SetPos.
void Rush::UpdateHowl() {
    const Vector2 p = position();
    for (AudioSource* s : {moveAS_.get(), showAS_.get()})
        if (s) s->transform().SetPosition({p.x, p.y, 0});
}

void Rush::Warn() {
    Player* p = player();
    if (Room* room = p ? p->currentRoom().get() : nullptr) room->LightFlashing(3, 0.02f, 0.04f);
    if (SoundManager* sm = SoundManager::instance(engine())) sm->ShowCaption(monsterData.caption);
}

void Rush::Destroy() {
    // Both sounds loop and would play on after the monster, so they are stopped before the base
    // tears it down.
    for (Ref<AudioSource>* s : {&moveAS_, &showAS_}) {
        if (AudioSource* src = s->get()) src->Stop();
        *s = nullptr;
    }
    Monster::Destroy();
}

// ---- appearing ----

void AppearState_Rush::OnEnter() {
    // Entering this state again repeats the wait but not the warning.
    if (!first) {
        first = true;
        monster.StartSequence(flickerNextFrame(static_cast<Rush*>(&monster)), "rushFlicker");
    }
    MonHidingState* hiding = stateMachine.hidingState.get();
    if (!hiding) return;
    hiding->SetData(
        monData.appearDelay,
        [this] {
            auto* chase = static_cast<ChaseState_Rush*>(stateMachine.chaseState.get());
            if (!chase) return;
            // Start comes first because entering the chase reads the count. With a count of 0 that
            // entry already kills the monster, hence the test of gone before it is moved to
            // another room.
            chase->Start(monData.goThroughDoor);
            stateMachine.ChangeState(chase);
            Room* room = PlayerRoom(player);
            if (room && !chase->gone && room != monster.currentRoom.get()) monster.SetRoom(*room);
        },
        true);
    stateMachine.ChangeState(hiding);
}

// ---- a pass ----

ChaseState_Rush::ChaseState_Rush(MonsterStateMachine& machine, Rush& r, Player* p)
    : MonState(machine, r, p), rush(r) {}

void ChaseState_Rush::Start(int count) {
    chaseDirX = 1;
    chaseCount = count;
}

// Begins one pass, or ends the monster when none is left. The count drops before the sweep: given
// 2, the passes run with 1 and then 0 remaining, and the third entry kills.
void ChaseState_Rush::OnEnter() {
    if (chaseCount <= 0) {
        gone = true;
        if (Room* r = monster.currentRoom.get()) r->KillMonster(monster);
        return;
    }
    --chaseCount;
    chaseDone = false;
    monster.Look(chaseDirX);
    Room* room = PlayerRoom(player);
    if (!room) room = monster.currentRoom.get();
    if (!room) return;
    from = chaseDirX < 0 ? room->RightPole() : room->LeftPole();
    to = chaseDirX < 0 ? room->LeftPole() : room->RightPole();
    pos = from;
    centerX = (from.x + to.x) / 2;
    monster.SetPos(pos);
    rush.Howl(pos);
    // The tested span starts half a unit behind the front: at x 10 it begins at 9.5 running right,
    // at 10.5 running left.
    oldPosX = pos.x - 0.5f * static_cast<float>(chaseDirX);
    enterPlayerRoom = false;
    MonsterStatus& s = *monster.status;
    s.currentState = EMonsterState::chase;
    s.rushChaseCount = chaseCount;
    s.rushChaseDirX = chaseDirX;
    s.rushChaseFromX = from.x;
    s.rushChaseFromY = from.y;
    s.rushChaseToX = to.x;
    s.rushChaseToY = to.y;
}

void ChaseState_Rush::FollowInto(Room& room) {
    if (chaseDone) return;
    monster.SetRoom(room);
    room.AddMonsterRecord(monster.status);
}

// Keeps the pass going when exactly one of the two rooms is a trap room. Its x values move by the
// distance between the rooms: from a room at 100 to one at 400, a front at 120 becomes 420.
void ChaseState_Rush::FollowTrapRoomShift(Room& playerRoom, Room& ownRoom) {
    const float d = playerRoom.transform().position().x - ownRoom.transform().position().x;
    from.x += d;
    to.x += d;
    const float shiftedPos = pos.x + d;
    oldPosX += d;
    const float oldCenter = centerX + d;
    centerX = (from.x + to.x) / 2;
    pos.x = shiftedPos;
    if (chaseDirX > 0) {
        const float off = monster.position().x - ownRoom.transform().position().x;
        // True within about 24.5 units of the old room's x. The monster's position is still last
        // frame's here, as SetPos comes later in Step.
        if (off * off < 600) {
            pos.x = playerRoom.leftDoorBehindAnchor().x - 12;
            oldPosX = pos.x - 0.5f * static_cast<float>(chaseDirX);
        }
    } else if (playerRoom.isTrapRoom()) {
        // Into a trap room while running left: the rush turns and its front mirrors about the pass's middle.
        chaseDirX = 1;
        monster.Look(1);
        std::swap(from.x, to.x);
        // Adding twice the distance to the middle mirrors the front: with the middle at 100 and
        // the front at 130, m is -30 and the front lands at 70.
        const float m = oldCenter - pos.x;
        pos.x += 2 * m;
        oldPosX += 2 * m;
    }
}

// A room change has to come before the bulbs and the player are tested, since it may shift the
// very coordinates those tests use.
void ChaseState_Rush::Step() {
    if (gone) return;
    Player* p = player.get();
    Room* playerRoom = PlayerRoom(player);
    monster.status->posX = monster.position().x;
    monster.status->posY = monster.position().y;
    pos = Vector2::MoveTowards(pos, to, monData.moveSpeed * monster.time().deltaTime());
    if (!enterPlayerRoom) {
        chaseRoom = monster_world::RoomAtPosition(monster.engine(), pos.x);
        if (chaseRoom && chaseRoom.get() == playerRoom) {
            enterPlayerRoom = true;
            rush.Show();
        }
    }
    Room* ownRoom = monster.currentRoom.get();
    if (playerRoom && ownRoom && ownRoom != playerRoom) {
        if (ownRoom->isTrapRoom() != playerRoom->isTrapRoom()) FollowTrapRoomShift(*playerRoom, *ownRoom);
        FollowInto(*playerRoom);
        // Start, end and front all take the new room's pole height, so the rest of the pass stays
        // level.
        const float poleY = playerRoom->LeftPole().y;
        to.y = from.y = pos.y = poleY;
    }
    if (playerRoom) playerRoom->DestroyLight(static_cast<float>(chaseDirX), oldPosX, pos.x);
    monster.SetPos(pos);
    rush.UpdateHowl();
    if (p && !p->pepsi()) {
        const float px = p->position().x;
        const float lo = std::min(oldPosX, pos.x), hi = std::max(oldPosX, pos.x);
        if (px >= lo && px <= hi) {
            if (!p->hidden()) {
                p->Ded(monster.monsterType);
                // The sweep still runs on to its pole; with no passes left, the next entry then
                // kills the monster.
                chaseCount = 0;
                if (SoundManager* sm = SoundManager::instance(monster.engine()))
                    sm->PlaySfx(monster_world::Data(monster.engine()).rushAttack, 0, 0.8f, false);
                stopChase();
            } else if (chaseCount == 0) {
                // Crossing a hidden player on the last pass ends the following and the saving, not
                // the movement.
                stopChase();
            }
        }
    }
    // Next frame tests from half a unit behind this front, so a fast rush cannot jump over the player.
    oldPosX = pos.x - 0.5f * static_cast<float>(chaseDirX);
    if (Vector2::Distance(pos, to) < 0.1f && playerRoom) EndOfPass(*playerRoom);
}

void ChaseState_Rush::EndOfPass(Room& playerRoom) {
    Room* ownRoom = monster.currentRoom.get();
    if (!ownRoom || ownRoom == &playerRoom) {
        chaseDirX = -chaseDirX;
    } else {
        // Keeps its direction toward a player further on, such as from room 3 running right to
        // room 5; otherwise it turns round.
        const bool playerAhead = (ownRoom->roomId() < playerRoom.roomId() && chaseDirX == 1) ||
                                 (ownRoom->roomId() > playerRoom.roomId() && chaseDirX == -1);
        if (playerAhead)
            FollowInto(playerRoom);
        else
            chaseDirX = -chaseDirX;
    }
    Enter();
}

void ChaseState_Rush::stopChase() {
    chaseDone = true;
    if (Room* r = monster.currentRoom.get()) r->RemoveMonsterRecord(monster.status);
}

}  // namespace sh
