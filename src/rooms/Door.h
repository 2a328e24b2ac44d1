#pragma once
// The exit door on a room's right: a wooden door opened by a held key or lockpick, or a steel door opened by
// the room's lock system. Walking into an open door takes the player to the next room; the last room's door
// ends the run.
#include <memory>
#include <optional>

#include "core/DoorStatus.h"
#include "platform/FieldCodec.h"
#include "rooms/Furniture.h"

namespace sh {

class SkeletonAnimation;
class HintText;
class WorldText;
class BoxCollider2D;
class Collider2D;
class PlayerHands;

// What the level data tunes on an exit door.
struct DoorDef {
    bool ignoreEditorSet = false;  // keeps the lock and kind as set, whatever the level-data tool asks
    bool isWoodDoor = true;        // wooden (key or lockpick) or steel (the room's lock system)
    bool locked = false;           // locked when the run starts
    float animScale = 0.125f;      // speed factor of the steel door's opening animation
};

class Door : public Furniture {
public:
    DoorDef def;

    // Parts of the template (level data).
    Ref<GameObject> woodDoor;
    Ref<GameObject> lockObj;
    Ref<GameObject> plateObj;
    Ref<SkeletonAnimation> skeleton;
    Ref<GameObject> exitPivot;
    Ref<GameObject> _frontAnchor;
    Ref<WorldText> roomText;
    Ref<HintText> tutText;  // the hint typed over a locked wooden door
    Ref<BoxCollider2D> trigger;
    LevelEvent goThroughEvt;

    // Opened for good (saved): the wooden door walked through, or the steel door's lock system solved.
    bool opened() const { return thisStatus_ && thisStatus_->opened; }
    // A push just sent the player through or tried the lock; pushes are ignored for a second.
    bool autoGo() const { return autoGo_; }
    // Locked now: the level data's lock until the door is unlocked or restored (the last door stays locked).
    bool locked() const { return locked_.value_or(def.locked); }

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus_; }
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
    void OutOfRange() override;
    Vector2 NoticePoint() const override;

    void Unlock();
    void PlayerGoBack(PlayerHands& player);
    Vector2 frontAnchor() const;
    Vector2 behindAnchor() const;
    // Level-data tool: the lock, the kind and the looks that go with them.
    void EditorSetLock(bool locked, bool isWoodDoor);
    static constexpr const char* kKeyHint = "Need a <color=green>Key</color>!";
    // The room label: empty with a trap door in the room, else the room number with three digits, "Exit"
    // for the last room.
    static std::string RoomLabel(int roomId, int totalRooms, bool roomHasTrapDoor);

    void Start() override;
    void OnTriggerStay2D(Collider2D& other) override;

private:
    void playerGoThrough();
    void resetAutoGo() { autoGo_ = false; }
    void canGoToSteelDoor();
    // The held key or lockpick has reached the lock.
    void keyArrived();
    Task appring(float seconds);
    Task exitFinalDoor();
    static void Show(const Ref<GameObject>& o, bool show);

    std::shared_ptr<DoorStatus> thisStatus_;
    std::optional<bool> locked_;  // empty until something locks or unlocks the door
    bool hasNextRoom_ = false;
    bool autoGo_ = false;
    bool isFinalDoor_ = false;  // the last room's: held locked, opened only by walking into it
};

// Whether a stick push of `controlDir` goes through a door whose way through is `right`: strong enough and
// less than 60 degrees off.
bool PushesThrough(Vector2 controlDir, Vector2 right);

// A side door stands beyond the floor's sides, which narrow with depth, so the player reaches it only along
// that edge: whether `pos` is at the edge of `room`'s floor on the side the way `way` points to (its x sign).
bool AtFloorEdge(const Room& room, Vector2 pos, Vector2 way);
// The way through of a door trigger: its right vector.
Vector2 TriggerRight(const BoxCollider2D* trigger);

// The one guard every door's trigger asks: the player standing in it (`other` is one of its bodies) who
// can walk through now (not hidden, down or already in a door) and pushes the stick along `way`, at the
// floor's side edge of `edgeRoom` when one is given. Null when nobody wants through, or while `busy` (a
// door that just reacted to a push).
PlayerHands* WantsThrough(Collider2D& other, bool busy, Vector2 way, const Room* edgeRoom);

}  // namespace sh
