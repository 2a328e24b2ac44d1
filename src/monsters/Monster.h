#pragma once
// Base of every monster kind, on what its room sees of it (MonsterBase: kind, tuning, saved record - the very
// object the run's tree holds - and room). Adds what all kinds share - depth scale and facing every frame,
// chasing on the room's path grid, reach tests, hiding its body, crowd avoidance and walking through doors.
#include <functional>
#include <memory>
#include <vector>

#include "monsters/MonsterData.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "rooms/MonsterBase.h"

namespace sh {

class Room;
class Player;
class PathPlanner;
class PathAgent;
class Collider2D;
class GameObject;
class MonsterStateMachine;
class MonState;
class MonIdleState;
class MonHidingState;

class Monster : public MonsterBase {
public:
    // Parts of the template (level data, besides monsterType and monsterData).
    Ref<PathPlanner> pathPlanner;  // may be empty: the kind never path-finds
    Ref<PathAgent> pathAgent;
    Ref<MonsterStateMachine> stateMachine;  // the one on this object when left empty

    Vector2 position() const;
    // The graphic: the first child (null without one).
    GameObject* graphic() const;
    // +1 right, -1 left, 0 until first set.
    int facing() const { return lookDirX_; }
    // The depth scale of where it stands, taken every frame.
    float depthScale() const { return spaceRatio_; }
    // The run's player, taken when it joins its first room (null before).
    Player* player() const { return player_.get(); }

    // State factories, asked once each when the states are made; an empty result leaves the slot empty.
    virtual std::unique_ptr<MonState> GetAppearState(Player* p);
    virtual std::unique_ptr<MonIdleState> GetIdleState(Player* p);
    virtual std::unique_ptr<MonState> GetWanderingState(Player* p);
    virtual std::unique_ptr<MonState> GetChaseState(Player* p);
    virtual std::unique_ptr<MonState> GetAttackState(Player* p);
    virtual std::unique_ptr<MonHidingState> GetHidingState(Player* p);

    // Once after cloning: joins `room`, adopts `inStatus` (and its position) or makes a fresh record, makes
    // the states and enters the appear state - a restored monster starts there too.
    void Init(Room& room, std::shared_ptr<MonsterStatus> inStatus) override;
    // Leaves the old room's books, joins the new one's and moves under its transform.
    void SetRoom(Room& room) override;
    void WakeUp() override;
    void Disable() override;
    // Tells its room it died and destroys its object.
    void Destroy() override;
    // Walks to `disappearPos`, belongs to `toRoom` from there, comes out at `startAppearPos` and walks to
    // `appearPos`, where `finished` runs once (the callers change state there).
    void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                         std::function<void()> finished) override;

    // Asks for a path to `targetPos` (the player when empty) at `moveRatio` x moveSpeed. Nothing without a
    // path planner.
    void RefreshChasePath(const Vector2* targetPos, float moveRatio);
    void StopChase();
    void Look(int dirX);
    void LookAt(float x);
    void SetPos(Vector2 pos);
    // Hides (or shows) the graphic and the collider, and stops chasing.
    void Hide(bool value);
    // Lifts the graphic `height` units above the monster's floor point.
    void Jump(float height);
    // In the player's room, within attackDist (depth counts four times) and nothing solid between.
    bool ReachedPlayer();
    // Within 1.5 x attackDist on the depth-scaled floor; room and player state are the caller's to test.
    bool PlayerNearBy() const;
    bool ReachedEndOfPath() const;
    // Steps away from other monsters within avoidDist.
    void Avoidance();

    void Awake() override;
    void Update() override;

private:
    GameObject* Gfx();
    // Finds the monster's own parts on its object. A monster rebuilt from its record in a room that is
    // switched off is set up before it wakes: its setup finds them then.
    void FindParts();

    Ref<Player> player_;
    Ref<GameObject> gfx_;  // the graphic, looked up when first needed
    Ref<Collider2D> col_;  // may be empty
    Vector3 scale_{1, 1, 1};
    int lookDirX_ = 0;
    float spaceRatio_ = 1;
    float speedRatio_ = 1;  // of moveSpeed on the path
    Vector2 v_{0, 0};
    std::vector<Collider2D*> otherMons_;
    Vector2 avoid_{0, 0}, neighborDir_{0, 0};
    int neighborCount_ = 0;
};

}  // namespace sh
