/*
 * Ties a monster's body, room, path agent and states together. Init joins the room, adopts or
 * makes the saved record, and then hands over to the state machine, which asks the factories here
 * for its states. From then on the states steer through the movement and reach methods, while
 * Update turns the agent's motion into facing, top speed and depth scale. Path planner, agent,
 * collider and graphic may be missing; the methods that need them then do less or nothing.
 */
#include "monsters/Monster.h"

#include <cmath>

#include "core/GameData.h"
#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/MonsterWorld.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PathAgent.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Room.h"

namespace sh {

namespace {
int SignOf(float x) {
    return x < 0 ? -1 : 1;
}
}  // namespace

Vector2 Monster::position() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

std::unique_ptr<MonState> Monster::GetAppearState(Player*) {
    return nullptr;
}
std::unique_ptr<MonIdleState> Monster::GetIdleState(Player* p) {
    return std::make_unique<MonIdleState>(*stateMachine, *this, p);
}
std::unique_ptr<MonState> Monster::GetWanderingState(Player*) {
    return nullptr;
}
std::unique_ptr<MonState> Monster::GetChaseState(Player*) {
    return nullptr;
}
std::unique_ptr<MonState> Monster::GetAttackState(Player*) {
    return nullptr;
}
std::unique_ptr<MonHidingState> Monster::GetHidingState(Player* p) {
    auto s = std::make_unique<MonHidingState>(*stateMachine, *this, p);
    s->hide = true;
    return s;
}

void Monster::Awake() {
    FindParts();
}

// Fills only the empty slots, so parts set by the template stay and Awake and Init can both call
// it, in either order.
void Monster::FindParts() {
    if (!col_) col_ = gameObject().GetComponent<Collider2D>();
    if (!stateMachine) stateMachine = gameObject().GetComponent<MonsterStateMachine>();
    if (!pathAgent) pathAgent = gameObject().GetComponent<PathAgent>();
    if (!pathPlanner) pathPlanner = gameObject().GetComponent<PathPlanner>();
}

void Monster::Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) {
    FindParts();
    player_ = monster_world::ThePlayer(engine());
    // The states do not exist yet: a state change a kind's SetRoom asks for here does nothing.
    SetRoom(room);
    if (inStatus) {
        status = std::move(inStatus);
        // The record's position replaces the one the object was cloned at. It is set after
        // SetRoom, so the change of parent cannot disturb it.
        SetPos({status->posX, status->posY});
    } else {
        status = std::make_shared<MonsterStatus>(monsterType, EMonsterState::appear);
        Vector2 p = position();
        status->posX = p.x;
        status->posY = p.y;
    }
    // Comes last because it enters the appear state at once, and that state may already use the
    // room, the player and the position.
    if (MonsterStateMachine* sm = stateMachine.get()) sm->SetData(*this, player_.get(), monsterData);
}

void Monster::SetRoom(Room& room) {
    Room* old = currentRoom.get();
    // Joining the same room again skips the exit but still calls MonsterEnter.
    if (old && old != &room) old->MonsterExit(*this);
    currentRoom = &room;
    room.MonsterEnter(*this);
    if (transform().parent() != &room.transform()) transform().SetParent(&room.transform(), true);
}

void Monster::WakeUp() {
    if (MonsterStateMachine* sm = stateMachine.get()) sm->ChangeState(sm->idleState.get());
}

void Monster::Disable() {}

void Monster::Destroy() {
    // The room hears of the death before the object is handed over for destruction, while its
    // reference to this monster still holds.
    if (Room* r = currentRoom.get()) r->MonsterDie(*this);
    engine().scene().Destroy(&gameObject());
}

void Monster::ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                              std::function<void()> finished) {
    MonsterStateMachine* sm = stateMachine.get();
    if (!sm || !sm->goThroughDoorState) {
        // A monster without states still changes rooms.
        SetRoom(toRoom);
        SetPos(appearPos);
        if (finished) finished();
        return;
    }
    // The data goes in before the change of state, because entering the door state reads the
    // walk's start and goal to choose the facing.
    sm->goThroughDoorState->SetData(disappearPos, startAppearPos, appearPos, toRoom, std::move(finished));
    sm->ChangeState(sm->goThroughDoorState.get());
}

GameObject* Monster::graphic() const {
    if (GameObject* g = gfx_.get()) return g;
    return transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

GameObject* Monster::Gfx() {
    if (!gfx_ && transform().childCount() > 0) gfx_ = &transform().GetChild(0)->gameObject();
    return gfx_.get();
}

void Monster::Update() {
    Room* room = currentRoom.get();
    if (!room) return;
    spaceRatio_ = room->GetSpaceRatio(position().y);
    scale_ = {spaceRatio_ * static_cast<float>(lookDirX_), spaceRatio_, scale_.z};
    if (PathAgent* agent = pathAgent.get()) {
        const Vector2 desired = agent->desiredVelocity();
        // True when the sideways speed is above 0.1 either way. Below that the facing and the
        // agent's top speed stay as they were, so a walk almost straight up or down does not flip
        // the graphic.
        if (desired.x * desired.x > 0.01f) {
            v_ = agent->velocity().normalized() * monsterData.moveSpeed * speedRatio_;
            // Depth is walked more slowly on screen. With moveSpeed 2, speedRatio_ 1 and RatioY 2,
            // a direction of (0, 1) gives (0, 2), then (0, 1), so the top speed is 1; a direction
            // of (1, 0) keeps 2.
            v_.y /= monster_world::RatioY(engine());
            const float len = v_.magnitude();
            // An agent that stands still gives length 0; falling back to moveSpeed keeps its top
            // speed from becoming 0, which would hold it in place.
            agent->maxSpeed = len > 0 ? len : monsterData.moveSpeed;
            Look(SignOf(desired.x));
        }
    }
    if (GameObject* g = Gfx()) g->transform().SetLocalScale(scale_);
}

void Monster::RefreshChasePath(const Vector2* targetPos, float moveRatio) {
    PathPlanner* planner = pathPlanner.get();
    if (!planner) return;
    Player* p = player_.get();
    // Without a target or a player the path leads to where the monster already stands.
    const Vector2 target = targetPos ? *targetPos : (p ? p->position() : position());
    planner->StartPath(position(), target);
    speedRatio_ = moveRatio;
    // Needed after StopChase, which switches the agent off.
    if (PathAgent* agent = pathAgent.get()) agent->SetEnabled(true);
}

void Monster::StopChase() {
    PathPlanner* planner = pathPlanner.get();
    if (!planner) return;
    if (PathAgent* agent = pathAgent.get()) agent->SetEnabled(false);
    // Replaces the last path by one of almost no length, so a later enable does not walk the old one.
    planner->StartPath(position(), position() + Vector2{0.01f * static_cast<float>(lookDirX_), 0});
}

void Monster::Look(int dirX) {
    if (Room* room = currentRoom.get()) spaceRatio_ = room->GetSpaceRatio(position().y);
    lookDirX_ = dirX;
}

void Monster::LookAt(float x) {
    Look(SignOf(x - position().x));
}

void Monster::SetPos(Vector2 pos) {
    transform().SetPosition({pos.x, pos.y, 0});
}

void Monster::Hide(bool value) {
    if (GameObject* g = Gfx()) g->SetActive(!value);
    if (Collider2D* c = col_.get()) c->SetEnabled(!value);
    StopChase();
}

void Monster::Jump(float height) {
    if (GameObject* g = Gfx()) g->transform().SetLocalPosition({0, height, 0});
}

bool Monster::ReachedPlayer() {
    Player* p = player_.get();
    PathAgent* agent = pathAgent.get();
    if (!p || !agent || !p->CanAttackBy(*this)) return false;
    const Vector2 d = p->position() - agent->position();
    // With attackDist 2, a player 1 unit aside and 0.5 deeper counts as (1, 2), about 2.24 away,
    // and is out of reach, though the plain distance is only about 1.12.
    if (Vector2{d.x, d.y * 4}.magnitude() > monsterData.attackDist) return false;
    PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>();
    // Without a physics world there is nothing to test for obstacles, so distance alone decides.
    if (!pw) return true;
    const LayerMask mask = pw->GetMask(monster_world::Data(engine()).obstacleLM.layers);
    return pw->Linecast(position(), p->position(), mask).collider == nullptr;
}

bool Monster::PlayerNearBy() const {
    const Player* p = player_.get();
    if (!p) return false;
    const PathAgent* agent = pathAgent.get();
    // The agent's own position counts only while it is switched on; otherwise the object's
    // position is used.
    const Vector2 ref = agent && agent->enabled() ? agent->position() : position();
    const Vector2 d = p->position() - ref;
    return Vector2{d.x, d.y * monster_world::RatioY(engine())}.magnitude() <= monsterData.attackDist * 1.5f;
}

bool Monster::ReachedEndOfPath() const {
    const PathAgent* agent = pathAgent.get();
    // A monster without an agent counts as arrived, so a caller waiting for the end of the path
    // does not wait forever.
    return !agent || agent->reachedEndOfPath();
}

void Monster::Avoidance() {
    if (!col_) return;
    PhysicsWorld* pw = engine().GetSystem<PhysicsWorld>();
    if (!pw) return;
    const float ratioY = monster_world::RatioY(engine());
    const LayerMask mask = pw->GetMask(monster_world::Data(engine()).monsterLM.layers);
    pw->OverlapCircle(position(), monsterData.avoidDist, mask, QueryTriggers::Include, otherMons_);
    // The circle is centred on this monster, so its own collider is expected among the hits; fewer
    // than two means no neighbour.
    if (otherMons_.size() < 2) return;
    avoid_ = {0, 0};
    neighborCount_ = 0;
    for (Collider2D* other : otherMons_) {
        if (other == col_.get()) continue;
        Vector3 op = other->transform().position();
        neighborDir_ = position() - Vector2{op.x, op.y};
        neighborDir_.y *= ratioY;
        if (neighborDir_.magnitude() <= monsterData.avoidDist) {
            avoid_ = avoid_ + neighborDir_;
            ++neighborCount_;
        }
    }
    if (neighborCount_ == 0) return;
    avoid_ = (avoid_ / static_cast<float>(neighborCount_)).normalized();
    // The averaged direction has length 1, so the step is 3 units per second however many
    // neighbours there are. One neighbour 0.5 units to the left gives (0.5, 0), then (1, 0), and a
    // frame of 0.02 s moves the monster 0.06 to the right.
    transform().Translate(Vector3{avoid_.x, avoid_.y, 0} * 3.f * time().deltaTime());
}

}  // namespace sh
