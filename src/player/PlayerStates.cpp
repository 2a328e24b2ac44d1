/*
 * Gives each player situation its behaviour on entering, ticking and leaving. The machine calls
 * Exit on the old state and then Enter on the new one. States that listen to the joystick
 * subscribe in Enter and drop the subscriptions in Exit, so a push reaches the state that is
 * current. Data given through SetData has to be in place before ChangeState, because Enter reads
 * it. The scare sequence and the hit animation run on after Enter, so they check that their state
 * is still current before they go back to idle.
 */
#include "player/PlayerStates.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameRun.h"
#include "platform/AnimationState.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody2D.h"
#include "player/FlashLight.h"
#include "player/InputManager.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/Room.h"
#include "services/AppsflyerManager.h"

namespace sh {

namespace {

void CloseNotifier(Player& p) {
    if (GameRun* gp = GameRun::instance(p.engine()))
        if (NotifiItemManager* n = gp->notifiItemManager.get()) n->Close();
}

void ParentUnderRun(Player& p) {
    if (GameRun* gp = GameRun::instance(p.engine())) p.transform().SetParent(&gp->transform(), true);
}

// Moves `from` toward `to` by at most `step`; true once within 0.05.
bool StepToward(Vector2& from, Vector2 to, float step) {
    Vector2 d = to - from;
    const float len = d.magnitude();
    // A step that would reach or pass the target lands on it, so a walk cannot overshoot. From 0
    // to 10 with a step of 3 it goes 3, 6, 9, and then the 1 that is left is less than 3 and gives
    // 10.
    if (len <= step || len == 0)
        from = to;
    else
        from = from + d * (step / len);
    return (to - from).magnitude() <= 0.05f;
}

}  // namespace

// The handlers capture `this`, so none may stay in the input manager once the state is gone.
State::~State() {
    UnsubAll();
}

// Not virtual: the movement check is the same in whatever state is current.
void State::PhysicsStep() {
    player->CheckMove();
}

void State::SubLook() {
    // A nonzero id marks a live subscription, so a second call does not add the handler twice.
    if (inputManager && !lookId) lookId = inputManager->OnLook.Add([this](Vector2 d) { OnLook(d); });
}
void State::SubMove() {
    if (inputManager && !moveId) moveId = inputManager->OnMove.Add([this](Vector2 d) { OnMove(d); });
}
void State::SubStop() {
    if (inputManager && !stopId) stopId = inputManager->OnStop.Add([this] { OnStop(); });
}
// A handler that changes state, such as idle's OnMove, gets here through Exit while its event is
// still being delivered. Zeroing the ids makes a repeated call harmless and lets the next Enter
// subscribe again.
void State::UnsubAll() {
    if (!inputManager) return;
    if (lookId) inputManager->OnLook.Remove(lookId);
    if (moveId) inputManager->OnMove.Remove(moveId);
    if (stopId) inputManager->OnStop.Remove(stopId);
    lookId = moveId = stopId = 0;
}

// ---- standing and moving: the animation by what the hands hold ----

void CarryingState::SetData(EPickable kind) {
    moveAnim = IsPainting(kind) ? anims.painting : holdingFlashlight ? anims.light : anims.plain;
    // A state that is not current just keeps the choice; its Enter plays it later.
    if (stateMachine->Is(this)) PlayMoveAnim();
}

void CarryingState::HoldFlashLight(bool yes) {
    // Stored even while a painting is held, so the next SetData with another kind picks the
    // flashlight animation.
    holdingFlashlight = yes;
    if (moveAnim != anims.plain && moveAnim != anims.light) return;  // a painting keeps both hands
    moveAnim = yes ? anims.light : anims.plain;
    if (stateMachine->Is(this)) PlayMoveAnim();
}

void CarryingState::PlayMoveAnim() {
    stateMachine->PlayAnim(moveAnim, true, anims.timeScale);
}

// ---- idle ----

void IdleState::Enter() {
    SubLook();
    SubMove();
    PlayMoveAnim();
    player->SetPos(player->position());
    player->Move({0, 0});
}

void IdleState::Exit() {
    UnsubAll();
}

void IdleState::OnLook(Vector2 d) {
    player->Look(d);
}

void IdleState::OnMove(Vector2) {
    if (!player->goingThroughDoor()) stateMachine->ChangeState(*stateMachine->moveState());
}

// ---- move ----

MoveState::MoveState(Player& p, StateMachine& machine, InputManager* input)
    : CarryingState(p, machine, input, {"run_1", "run_light", "run_3", 1.2f}) {
    Player* pl = &p;
    // The handler belongs to the machine and is never taken out, so it captures the player and
    // hears events in other states too. The constructor must run once per machine, or each step
    // would sound twice.
    machine.AddHandleEvent([pl](const std::string& name) {
        if (name != "step") return;
        GameRun* gp = GameRun::instance(pl->engine());
        if (SoundManager* s = SoundManager::instance(pl->engine()); s && gp)
            s->PlayRndSfx(0, 0.5f, gp->gameData().playerFootSteps);
    });
}

void MoveState::Enter() {
    SubLook();
    SubMove();
    // A run can end in two ways: the push weakens to a look, or the joystick is let go.
    SubStop();
    PlayMoveAnim();
}

void MoveState::Exit() {
    UnsubAll();
}

void MoveState::OnLook(Vector2) {
    // The direction of this look is not used here; idle turns the player on the looks it receives
    // itself.
    stateMachine->ChangeState(*stateMachine->idleState());
}
void MoveState::OnStop() {
    stateMachine->ChangeState(*stateMachine->idleState());
}
void MoveState::OnMove(Vector2 d) {
    player->Move(d);
}

// ---- hide ----

void HideState::Enter() {
    SubMove();
    stateMachine->Hide(true);
    // Pushes are ignored until this runs out, so one still held from before does not end the
    // hiding at once.
    timeRemain = duration;
    player->Stop();
}

void HideState::Tick() {
    // May end slightly below zero. At 0.06 s a frame, 0.2 goes 0.14, 0.08, 0.02, -0.04, and the
    // next push counts.
    if (timeRemain > 0) timeRemain -= player->time().deltaTime();
}

void HideState::OnMove(Vector2 d) {
    if (timeRemain > 0) return;
    // No state change is asked for here; leaving goes through the player, and the turn toward the
    // push comes after it.
    player->Hide(false);
    player->Look(d);
}

void HideState::Exit() {
    UnsubAll();
    stateMachine->Hide(false);
}

// ---- the door walk ----

void GoToOtherRoomState::SetData(Room* target, Vector2 disappear, Vector2 startAppear, Vector2 appear,
                                 EPickable carried, std::function<void()> onArrived) {
    targetRoom = target;
    disappearPos = disappear;
    startAppearPos = startAppear;
    appearPos = appear;
    moveAnim = IsPainting(carried) ? "run_3" : "run_1";
    // Taken now and used by Enter and Tick, so SetData has to be called right before the walk
    // starts.
    currentPos = player->position();
    finished = std::move(onArrived);
}

void GoToOtherRoomState::Enter() {
    // An active flashlight object overrides the run picked in SetData, the painting one included.
    if (player->flashLight && player->flashLight->gameObject().activeSelf()) moveAnim = "run_light";
    stateMachine->PlayAnim(moveAnim, true, 1.2f);
    player->Look(disappearPos - currentPos);
    stateMachine->ActiveMaskInteraction(true);
    // Phase 0 walks to the vanishing point, phase 1 from the entry point to the standing point,
    // and in phase 2 Tick does nothing more.
    movePhase = 0;
    player->Stop();
}

void GoToOtherRoomState::Tick() {
    const float dt = player->time().deltaTime();
    Room* room = player->currentRoom().get();
    GameRun* gp = GameRun::instance(player->engine());
    // The room is read again each tick, so the second leg uses the new room's ratio. Speed 3,
    // ratio 0.5 and a frame of 0.02 s give a step of 0.03.
    const float r = room ? room->GetSpaceRatio(currentPos.y) : 1;
    if (movePhase == 0) {
        const bool reached = StepToward(currentPos, disappearPos, player->movementSpeed() * r * dt);
        player->SetPos(currentPos);
        if (!reached) return;
        movePhase = 1;
        Room* target = targetRoom.get();
        // The final door: the walk is closed through idle before the victory starts, and the
        // arrival callback is not called.
        if (!target) {
            stateMachine->ChangeState(*stateMachine->idleState());
            if (gp) SendLevelAchieved(player->engine(), gp->currentRoomId());
            if (gp) gp->Victory();
            return;
        }
        if (gp) {
            // Trap rooms are tested before the ids, so their ids do not matter. Otherwise going
            // from room 3 to 4 is next and from 4 to 3 is previous. `room` still means the room
            // being left.
            if (target->isTrapRoom())
                gp->GoToTrapRoom(*target);
            else if (room && room->isTrapRoom())
                gp->GoToPrevRoom(true);
            else if (room && room->roomId() < target->roomId())
                gp->GoToNextRoom();
            else
                gp->GoToPrevRoom(false);
        }
        // The run moves the player into the target through the room's entry; make sure it stands there.
        if (player->currentRoom().get() != target) player->Appear(*target);
        currentPos = startAppearPos;
        player->SetPos(currentPos);
        player->Look(appearPos - currentPos);
    } else if (movePhase == 1) {
        const bool reached = StepToward(currentPos, appearPos, player->movementSpeed() * r * dt);
        player->SetPos(currentPos);
        if (!reached) return;
        movePhase = 2;
        player->GoingThroughDoor(false);
        // Taken out before the call, because the callback may start another walk whose SetData
        // writes `finished` again.
        auto done = std::move(finished);
        finished = nullptr;
        stateMachine->ChangeState(*stateMachine->idleState());
        // The position goes into the status before the arrival is saved, and the callback runs
        // last, when the player is already idle.
        if (player->thisStatus()) {
            player->thisStatus()->posX = player->position().x;
            player->thisStatus()->posY = player->position().y;
        }
        if (gp && player->currentRoom()) gp->SaveAtArrival(*player->currentRoom());
        if (done) done();
    }
}

void GoToOtherRoomState::Exit() {
    // The arrival and the final door both leave through here, so masks and input are restored in
    // one place.
    stateMachine->ActiveMaskInteraction(false);
    if (inputManager) inputManager->Freeze(false);
    player->InputFrozen(false);
    player->Entered();
}

// ---- scared ----

void ScaredState::SetData(float x, float d, bool back) {
    dirX = x;
    delay = d;
    jumpBack = back;
}

namespace {

// Ends only the scare: a hit, a knock-down or a death that came meanwhile keeps its own state (and a
// knocked-down or dead player is not stood up nor moved).
Task ScareSequence(Player* p, StateMachine* sm, float delay, bool jumpBack, Vector2 target) {
    const State* scared = sm->scaredState();
    co_await Seconds{delay};
    if (!sm->Is(scared)) co_return;
    sm->PlayAnim("scare", false, 1);
    if (jumpBack) {
        const Vector2 s = p->position();
        float t = 0;
        while (t < 1) {
            co_await NextFrame{};
            // The state may have changed during the wait, so this is checked before the player is
            // moved.
            if (!sm->Is(scared)) co_return;
            // The jump lasts an eighth of a second: at 0.02 s a frame t grows by 0.16 and reaches
            // 1 on the seventh frame. The cap makes it land exactly on the target.
            t = std::min(1.f, t + 8 * p->time().deltaTime());
            // x moves evenly and y with the square of t, which bends the path: at t = 0.5 half of
            // x is done but a quarter of y.
            p->SetPos({s.x + (target.x - s.x) * t, s.y + (target.y - s.y) * t * t});
        }
    } else {
        co_await Seconds{0.2f};
    }
    if (sm->Is(scared)) sm->ChangeState(*sm->idleState());
}

}  // namespace

void ScaredState::Enter() {
    player->Stop();
    player->Look({dirX < 0 ? -1.f : 1.f, 0});
    const Vector2 pos = player->position();
    // One unit against axisDir in x and half a unit in y: from (5, 2) with axisDir (1, 1) the
    // target is (4, 1.5). It is used only when jumpBack is set.
    const Vector2 target{pos.x - static_cast<float>(player->axisDir().x),
                         pos.y - 0.5f * static_cast<float>(player->axisDir().y)};
    // A scare that was cut and is entered again starts over; the old sequence must not end the new one.
    player->StopSequence(sequence);
    sequence = player->StartSequence(ScareSequence(player, stateMachine, delay, jumpBack, target), "scare");
}

// ---- hit ----

void GetHitState::Enter() {
    SubLook();
    // A blow stops the legs, not the head: a full push turns the character as a light one does. The keys
    // only ever push fully, and a player hurt for facing the wrong way must be able to turn away.
    SubMove();
    player->Stop();
    // A second hit during this state does not restart the animation, since ChangeState ignores the
    // state that is already current.
    if (auto e = stateMachine->PlayAnim("get_hit", false, 2)) {
        StateMachine* sm = stateMachine;
        GetHitState* self = this;
        e->onComplete.Add([sm, self](TrackEntry&) {
            if (sm->Is(self)) sm->ChangeState(*sm->idleState());
        });
    }
}

void GetHitState::Exit() {
    UnsubAll();
}

void GetHitState::OnLook(Vector2 d) {
    player->Look(d);
}

void GetHitState::OnMove(Vector2 d) {
    // Only a push with some width in it: a look straight up or down would face the character right.
    if (d.x != 0) player->Look(d);
}

// ---- knocked down and dead ----

void Fall2PepsiState::Enter() {
    player->Stop();
    if (player->hidden()) player->Hide(false);
    player->Look({faceX < 0 ? -1.f : 1.f, 0});
    player->Pepsi();
    // Called from inside this state's own Enter: the machine is left with no state, and the
    // animation below plays without one.
    stateMachine->Ded();
    CloseNotifier(*player);
    stateMachine->PlayAnim("lie", false, 1);
    ParentUnderRun(*player);
    if (GameObject* g = player->graphic.get()) {
        Vector3 p = g->transform().position();
        // The hop goes against the faced side: with faceX 1 a graphic at x 5 lands at 4.9, with -1
        // at 5.1.
        GameCore::JumpTo(*player, g->transform(), {p.x - faceX * 0.1f, p.y}, {}, 1.25f, 6, 0, false);
    }
}

void DieState::Enter() {
    player->Stop();
    if (player->hidden()) player->Hide(false);
    stateMachine->Ded();
    // Must follow Ded: Ded exits the current state, and a hide's Exit would show the normal rig
    // again.
    stateMachine->Headoff();
    player->Pepsi();
    ParentUnderRun(*player);
    CloseNotifier(*player);
}

}  // namespace sh
