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

class Room : public Component {
public:
    // Level data.
    std::string roomMusic;  // clip name; empty: a random background tune
    EMonster roomMonsterType = EMonster::None;
    std::vector<EPickable> hiddenItems;
    float roomLength = 24;  // world units
    float tiltValue = 13.5f;
    LevelEvent readyFirstEvt;
    LevelEvent playerEnterEvt;
    std::vector<Ref<Furniture>> furnitureItems;
    std::vector<Ref<LockPart>> lockParts;
    std::vector<Ref<LightBulb>> lightBulbs;
    std::vector<Ref<Switcher_Light>> lightSwitchers;
    Ref<Door> exitDoor;
    Ref<BackwardDoor> backwardDoor;
    Ref<GameObject> elevatorControlPanel;  // kept for the level data; not read here
    Ref<MonsterBase> roomMonster;
    std::vector<Ref<MonsterBase>> allMonsters;

    // Run time.
    std::vector<Ref<Windows>> windows;
    int roomId = 0;
    bool hasTV = false;
    Ref<PlayerHands> player;
    Ref<TrapDoor> trapDoorPlayerGone;
    std::vector<Ref<TrapDoor>> trapdoors;
    bool trapdoorsCollected = false;
    std::shared_ptr<RoomStatus> thisStatus = std::make_shared<RoomStatus>();
    bool enteredBefore = false;
    bool terrorSoundPlayed = false;
    std::vector<Ref<LightBulb>> currentOnLightBulbs;
    Ref<Furniture> tmp_Furnite;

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

    // First activation: trap doors and switches collected, the watching monsters spawned, hasTV set.
    void Start() override;

private:
    Task lightFlashing(int count, float duration1, float duration2);
    void RemoveMonsterStatus(MonsterBase& monster);
    void ApplyWindowVolumes();
    void PlaceCamera();
    void WakeMonsters();
};

}  // namespace sh
