#pragma once
// The player character: walks the current room's floor with a depth scale, keeps inside it, notices the
// nearest usable piece, picks up, carries and gives away items, hides and holds its breath, takes hits, is
// knocked down, dies and is revived. Per-situation behaviour lives in the StateMachine's states.
#include <functional>
#include <memory>

#include "core/GameTypes.h"
#include "core/PlayerHands.h"
#include "core/PlayerStatus.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/LayerMask.h"
#include "platform/Math.h"
#include "platform/PhysicsWorld.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Room;
class Furniture;
class TrapDoor;
class PickableItem;
class VisibleItem;
class FlashLight;
class StateMachine;
class BoxCollider2D;
class Rigidbody2D;
class Light2D;
class GameObject;
class MonsterBase;
class Transform;

// The player's tunables, as the level data sets them.
struct PlayerDef {
    float movementSpeed = 3.5f;         // world units/s at depth ratio 1
    float lungCapacity = 10;            // seconds of refill from empty
    float bodyRadius = 0.3f;            // world units
    float skinWidth = 0.01f;            // margin added to the space-behind cast, world units
    float tiltAngle = 60;               // degrees; vertical speed is scaled by 1 - cos(tiltAngle)
    Vector2 originColSize{0.8f, 0.5f};  // collider size at depth ratio 1, world units
    float maxHealth = 100;              // health of a new life
    Vector2 rootPos{0, 0};              // space-behind cast origin, from the player's position
    Vector2 hitBox{0.5f, 0.5f};         // space-behind cast box size, world units
    Vector2 boxSize{0.8f, 0.5f};        // body box as written, world units (Awake fits it to originColSize)
};

class Player : public PlayerHands {
public:
    PlayerDef def;

    // Parts of the template (level data).
    Ref<BoxCollider2D> col;
    Ref<GameObject> graphic;      // the visual; scaled by depth and flipped by facing
    Ref<GameObject> aura;         // the light around the player; moves to the hiding place while hidden
    Ref<GameObject> hand;         // anchor of hand items
    Ref<GameObject> carryAnchor;  // anchor of carried paintings
    Ref<GameObject> lungIcon;     // shown while out of breath
    Ref<FlashLight> flashLight;
    Ref<GameObject> bloodPuddle;
    Ref<StateMachine> stateMachine;

    // (amount, current health); amount is negative for damage and 0 for death and a new life.
    Event<float, float> onHealthChanged;
    // The hit screen's flash strength, 0..1 (damage / 100 for a hit, 1 for a knock-down).
    Event<float> onHitScreen;

    // ---- run-time state ----
    float movementSpeed() const override { return def.movementSpeed; }
    float currentHealth() const { return currentHealth_; }
    float lungHealth() const { return lungHealth_; }        // seconds of breath left
    float movementRatio() const { return movementRatio_; }  // 0.9 while carrying a painting
    float ratio() const { return ratio_; }                  // depth ratio at the player's y
    bool scanning() const { return scanning_; }
    int highestRoomId() const { return highestRoomId_; }
    const Ref<Room>& inPathRoom() const { return inPathRoom_; }  // the room left through a trap door
    const std::shared_ptr<PlayerStatus>& thisStatus() const { return thisStatus_; }  // the saved record
    // The heartbeat's gap (s), 0 while no beat runs.
    float heartBeatGap() const { return offset; }
    // Counts scares that were taken (the debug overlay shows it).
    int scaredCount() const { return scaredCount_; }
    // The kind that killed the player last (the death screen reads it).
    EMonster lastKiller() const { return lastKiller_; }
    // The kind whose blow last hurt or killed the player, and how many such blows there have been.
    EMonster lastHurtBy() const { return lastHurtBy_; }
    int blowsTaken() const { return blowsTaken_; }
    // What the space-behind cast hits: the game data's obstacles, taken in Awake (empty without a run).
    LayerMask obstacleLM() const { return obstacleLM_; }

    Vector2 position() const override;
    // Where the feet may go in the current room: the depth range, and the width at the player's depth.
    struct Floor {
        float front = 0, back = 0, left = 0, right = 0;
    };
    Floor WalkableFloor() const;
    Vector2 vel() const { return velocity; }  // world units per second
    bool LungHealthy() const override { return lungHealth_ == def.lungCapacity; }
    bool isFullHealth() const override { return currentHealth_ == def.maxHealth; }
    bool goingThroughDoor() const override { return throughDoor; }
    EPickable HeldKind() const override;

    // ---- called by the states ----
    void Move(Vector2 direction);
    void Look(Vector2 direction);
    // Stands still: no velocity, the body stopped.
    void Stop();
    void SetPos(Vector2 pos) override;
    // The physics step: clamp to the room, resize, push the velocity to the body, record, scan.
    void CheckMove();
    using PlayerHands::Hide;
    void Hide(bool hide, const Vector2* pos = nullptr) override;
    float HideDuration() const override;
    void BackToIdle() override;
    void FreezeInput(bool frozen) override;
    void Pepsi() { SetDown(true); }  // knocked down
    // The state machine froze or released its input.
    void InputFrozen(bool frozen) { inputFrozen_ = frozen; }

    // ---- called by the run ----
    std::shared_ptr<PlayerStatus> InitData();
    // "Inport": import, takes over the saved record.
    void InportData(std::shared_ptr<PlayerStatus> status);
    // Start of a life at the home position: idle, input frozen, full health and breath, empty hands.
    void WakeUp(Room& room);
    // Play starts: input released, scanning on.
    void Ready();
    // The player stands in its room after a walk (or at a start): offers of the early rooms.
    void Entered();
    void GoingThroughDoor(bool value) override;
    // The skip button moved the run to `room`: the player is in it without a walk.
    void SkippedTo(Room& room);
    void Interact() override;

    // ---- called by rooms and doors ----
    void Appear(Room& room) override;
    void ExitCurrentRoom(Room& toRoom, Vector2 disappearPos, Vector2 startAppearPos, Vector2 appearPos,
                         std::function<void()> finished = {}) override;
    void Exit100Doors(Vector2 disappearPos) override;
    void JustGoToTrapDoor(TrapDoor& trapDoor) override;
    void ActiveScan(bool on) override;
    void OutOfRangeLastItem() override;
    void OutOfRangeLastInteractedItem() override;

    // ---- called by furniture and item holders ----
    bool PickItem(PickableItem& item, int fixedCoin = 0) override;
    void PickVisibleItem(VisibleItem& pickItem) override;
    void TossHeldItem(Vector3 landAt) override;
    PickableItem* UseItem() override;
    void Suffocated() override;
    void GetScared(float dirX, float delay, bool jumpBack) override;
    void Heal(float amount);
    void TurnFlashLight(bool on, bool charge);

    // ---- called by monsters and screens ----
    // The monster is in the player's room and the player is neither hidden nor down.
    bool CanAttackBy(const MonsterBase& monster) const;
    // True when the hit killed. Ignored while going through a door, hidden or down.
    bool GetHit(float damage, float fromDirX, EMonster monster);
    // "Ded": dead, the player dies (killed by `monster`).
    void Ded(EMonster monster = EMonster::None);
    void Fall2Pepsi(float faceX);
    void DedHit();
    void HeartBeating(float offset);
    // True when nothing of `obstacleLM` lies within `distance` behind the facing.
    bool CheckAvailableSpaceBehind(float distance);
    void Revive();

    void Awake() override;
    void Update() override;

private:
    void newLife();
    // Knocked down or dead (true) or up again: no blow lands, and the flashlight is out of sight.
    void SetDown(bool down);
    void FlashHitScreen(float strength);
    // Picks the anchor of `kind` and, for kept items, the carry speed factor.
    void SetAnchor(EPickable kind, Transform*& anchor);
    void TellStatesItem(EPickable kind);
    void LimitPos();
    void ApplyScale();
    void ScanItem();
    Task heartBeat();
    Task dedLog(std::string roomName, std::string monsterName);

    Ref<Room> inPathRoom_;
    bool scanning_ = false;
    float lungHealth_ = 10;
    float movementRatio_ = 1;
    Vector2 velocity{0, 0};
    Vector3 scale{1, 1, 1};
    int highestRoomId_ = 0;
    std::shared_ptr<PlayerStatus> thisStatus_;
    Ref<Rigidbody2D> rb;
    RaycastHit2D hit;  // the last space-behind cast
    float ratio_ = 1;
    Ref<Furniture> lastScanFurniture, lastInteractedFurniture;
    float offset = 0, volume = 0;  // heartbeat gap (s) and loudness; offset 0 = no beat running
    float currentHealth_ = 100;
    int scaredCount_ = 0;
    EMonster lastKiller_ = EMonster::None;
    EMonster lastHurtBy_ = EMonster::None;
    int blowsTaken_ = 0;
    LayerMask obstacleLM_;
    bool throughDoor = false;
    SequenceHandle heartBeatSeq;
};

}  // namespace sh
