#pragma once
// One room of the run: the hub of its contents. Owns the room's saved record and fills or restores it,
// spreads the hidden items, spawns, wakes, moves and kills its monsters, picks the piece the player can use,
// drives its lights and opens its exit door when its lock system is solved. A room without an exit door is a
// trap room.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/RoomStatus.h"
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Furniture;
class LockPart;
class LightBulb;
class Switcher_Light;
class Door;
class BackwardDoor;
class TrapDoor;
class Windows;
class MonsterBase;
class PlayerHands;
class VisibleItem;
class GameObject;

// What the level data tunes on a room.
struct RoomDef {
    std::string roomMusic;                      // clip name; empty: a random background tune
    EMonster roomMonsterType = EMonster::None;  // the room's own monster
    std::vector<EPickable> hiddenItems;         // item kinds spread over the pieces with room
    float roomLength = 24;                      // world units; rooms stand this far apart in a row
    float tiltValue = 13.5f;  // world units of floor depth over which the depth ratio falls by 1
};

class Room : public Component {
public:
    RoomDef def;

    // Parts of the template (level data).
    LevelEvent readyFirstEvt;
    LevelEvent playerEnterEvt;
    std::vector<Ref<Furniture>> furnitureItems;  // saved records follow this order; popped items join the end
    std::vector<Ref<LockPart>> lockParts;
    std::vector<Ref<LightBulb>> lightBulbs;
    std::vector<Ref<Switcher_Light>> lightSwitchers;
    Ref<Door> exitDoor;
    Ref<BackwardDoor> backwardDoor;
    Ref<GameObject> elevatorControlPanel;  // kept for the level data; not read here
    // The monsters standing in the template; a restored room drops them for its saved ones.
    std::vector<Ref<MonsterBase>> placedMonsters;

    // Run time, read by others.
    int roomId() const { return roomId_; }
    bool hasTV() const { return hasTV_; }
    PlayerHands* player() const { return player_.get(); }
    const std::shared_ptr<RoomStatus>& status() const { return thisStatus_; }
    MonsterBase* roomMonster() const { return roomMonster_.get(); }
    // The room's own monster kind; None once it has been spawned before (restored) or killed for good.
    EMonster roomMonsterType() const { return roomMonsterGone_ ? EMonster::None : def.roomMonsterType; }
    const std::vector<Ref<Windows>>& windows() const { return windows_; }
    // Every monster in the room now: the placed ones, those raised or let out here and those that came in.
    const std::vector<Ref<MonsterBase>>& monsters() const { return monsters_; }
    // The trap door the player left through, until the player comes back through it.
    TrapDoor* trapDoorPlayerGone() const { return trapDoorPlayerGone_.get(); }
    // A monster's saved record joins the room's list (once) or leaves it.
    void AddMonsterRecord(const std::shared_ptr<MonsterStatus>& record);
    void RemoveMonsterRecord(const std::shared_ptr<MonsterStatus>& record);

    // Anchors and poles (world x, y).
    bool isTrapRoom() const { return !exitDoor; }
    Vector2 leftDoorFrontAnchor() const;
    Vector2 leftDoorBehindAnchor() const;
    Vector2 rightDoorFrontAnchor() const;
    Vector2 rightDoorBehindAnchor() const;
    Vector2 LeftPole() const;
    Vector2 RightPole() const;

    // Called by the run layout.
    void Place(int groupId, int idInGroup, int roomId, float y = 0);
    void ImportData(std::shared_ptr<RoomStatus> status);
    void ImportMonsDatas(std::shared_ptr<RoomStatus> status);
    void PutItems();
    // The monster kinds the template sets loose here: its own room monster, the monsters placed in it and the
    // spiders in its tables' drawers.
    std::vector<EMonster> MonsterKinds() const;
    void Enable();
    void Disable();
    void PlayerEnter();
    void PlayerBack();
    // "ReadyFirt": ready first, the room is the first one shown; runs readyFirstEvt.
    void ReadyFirt();

    // Called by the player.
    Furniture* ScanItem(Furniture* lastItem, Furniture* lastInteractedItem);
    // Walkable x range (min, max) at height posY.
    std::pair<float, float> limitX(float posY) const;
    float GetSpaceRatio(float posY) const;
    void GoDark(bool dark = true);
    void PlayerGo2TrapDoor(TrapDoor& trapDoor);

    // Called by monsters, furniture and triggers.
    void MonsterEnter(MonsterBase& monster);
    void MonsterExit(MonsterBase& monster);
    void MonsterDie(MonsterBase& monster);
    void KillMonster(MonsterBase& monster);
    void KillRoomMonsters();
    void CreateRoomMonster();
    void MonsterGoToOtherRoom(MonsterBase& monster, bool goNext, std::function<void()> finishedCallback);
    void VisibleItemPopOutSomeWhere(VisibleItem& popItem);
    void AVisibleItemHasRemoved(VisibleItem& item);
    // Seconds: each flicker lasts a random time in [duration1, duration2].
    void LightFlashing(int count, float duration1 = 0.02f, float duration2 = 0.04f);
    // For level-data events: `count` flickers of the usual length.
    void LightFlashingDefault(int count) { LightFlashing(count); }
    void DestroyLight(float dirX, float oldPosX, float posX);
    void UnlockDoor();
    void CheckUnlockSystem();
    void ElevatorReady();
    void DisableConnectTrapRooms();
    void PlayTerrorSound();

    // First activation: trap doors and switches collected, the watching monsters spawned, hasTV() set.
    void Start() override;

private:
    Task lightFlashing(int count, float duration1, float duration2);
    void ApplyWindowVolumes();
    void PlaceCamera();
    void WakeMonsters();

    int roomId_ = 0;  // place in the run's row of rooms
    bool hasTV_ = false;
    Ref<PlayerHands> player_;
    Ref<MonsterBase> roomMonster_;
    bool roomMonsterGone_ = false;
    std::vector<Ref<MonsterBase>> monsters_;
    std::vector<Ref<Windows>> windows_;
    Ref<TrapDoor> trapDoorPlayerGone_;
    std::vector<Ref<TrapDoor>> trapdoors_;
    bool trapdoorsCollected_ = false;
    std::shared_ptr<RoomStatus> thisStatus_ = std::make_shared<RoomStatus>();
    bool enteredBefore_ = false;
    bool terrorSoundPlayed_ = false;
    std::vector<Ref<LightBulb>> currentOnLightBulbs_;  // the lamps GoDark put out, to light again
    Ref<Furniture> tmp_Furnite_;
};

}  // namespace sh
