#pragma once
// The run as the folders below it see it: its level-data references, its run-time state and what they may
// ask of it (move between rooms, clone item and monster templates, save). run/GamePlay implements it; a room,
// the player or a screen finds it with `GameRun::instance(engine)` and never includes the run itself.
#include <memory>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameStatus.h"
#include "core/GameTypes.h"
#include "core/RoomGroup.h"
#include "core/Singleton.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class Player;
class PlayerHands;
class NotifiItemManager;
class FlyCoin;
class Text;
class GameObject;

class GameRun : public Singleton<GameRun> {
public:
    static constexpr const char* kStatusKey = "gamestatus";

    // Level data.
    std::vector<RoomGroup> roomGroups;
    std::vector<RoomGroup> trapRoomGroups;
    Ref<Text> collectedCoinText;
    Vector2 startPos{-6, -3.5f};
    // The path grid around the current room: nodes along x and y, and their size in world units.
    int pathGridWidth = 48;
    int pathGridDepth = 10;
    float pathGridNodeSize = 0.5f;
    PrefabRef spiderTemplate, screechTemplate, rushTemplate, ambushTemplate, eyesTemplate, haltTemplate,
        seekTemplate, figureTemplate, yogiTemplate, toiletMonTemplate, bendyTemplate, blackHandTemplate;
    std::vector<PrefabRef> pickableItemTemplates;
    std::vector<PrefabRef> visibleItemTemplates;
    Ref<GameObject> hitScreen, pepsiUI, topUI, weather, boosterUI, settingsUI, playBtn, endGameUI, jackJC;
    PrefabRef flyCoinTemplate;
    LevelEvent OnGameReady;
    float ratioY = 1.8f;
    Ref<NotifiItemManager> notifiItemManager;
    Ref<Player> player;

    // Run time.
    std::vector<Ref<FlyCoin>> flyCoins;
    std::vector<Ref<Room>> instantiatedRooms;
    std::vector<Ref<Room>> instantiatedTrapRooms;
    int totalRooms = 0;
    Ref<Room> currentRoom;
    int currentRoomId = 0;
    bool noInterAdPlease = false;
    std::shared_ptr<GameStatus> gameStatus;
    // What the play button says: "play" for a new run, "continue" for a restored one.
    std::string playButtonText;
    // A saved run that could not be used was set aside at the last creation.
    bool lastLoadFailed = false;

    // The engine's game data (installed by start-up before the game root is built, so it can be read from
    // any Awake on); the documented defaults in a world that installed none.
    const GameData& gameData() const;
    // Replaces the engine's game data.
    void SetGameData(const GameData& d);

    // The run's player as the rooms, sounds and screens reach it; null before the level data set it.
    virtual PlayerHands* hands() const = 0;

    virtual void SaveStatus() = 0;
    // The save on arriving in `room` (a door walk's end): any trap room, or a regular room past the first.
    virtual void SaveAtArrival(const Room& room) = 0;
    virtual void DeleteStatus() = 0;
    virtual void LetsGo() = 0;
    virtual void Replay() = 0;
    virtual void GoHome() = 0;
    virtual bool CheckNextRoomSpawned(int roomId) = 0;
    virtual void GoToNextRoom() = 0;
    virtual void GoToPrevRoom(bool fromTrapRoom) = 0;
    virtual void GoToTrapRoom(Room& trapRoom) = 0;
    virtual Room* GetSpawnedRoom(const Room& room, bool getNext) const = 0;
    virtual Room* GetRoom(int id) const = 0;
    // The main room whose span holds world x; null beyond the ends of the run.
    virtual Room* GetRoomAtPosition(float x) const = 0;
    virtual Room* GetTrapRoom(int id) const = 0;
    virtual Room* GetRndTrapRoom(int trapGroupId) = 0;
    virtual void RefreshPathGrid() = 0;
    // Null for kinds without a template (None, BoneFire).
    virtual PrefabRef* GetMonsterTemplate(EMonster monsterType) = 0;
    // New unparented clones, or null when no template has that kind.
    virtual GameObject* GetPickableItem(EPickable itemType) = 0;
    virtual GameObject* GetVisibleItem(EPickable itemType) = 0;
    virtual void CollectCoin(int amount) = 0;
    virtual void OpenCollectCoinUI() = 0;
    virtual void OpenBoosterUI() = 0;
    // A coin of the pool that is not flying now (a new one when all are), or null without a template.
    virtual FlyCoin* GetFlyCoin() = 0;
    // Skips one room forward (`next`) or back, as the HUD's skip button asks.
    virtual void Jump(bool next) = 0;
    virtual void Victory() = 0;
    virtual void _Interact() = 0;

    void Awake() override;

private:
    GameData defaults;
};

}  // namespace sh
