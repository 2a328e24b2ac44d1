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

// The run's tunables, as the level data sets them on the `GamePlay` component.
struct GamePlayDef {
    std::vector<RoomGroup> roomGroups;      // the run's rooms, group by group
    std::vector<RoomGroup> trapRoomGroups;  // the trap rooms a trap door leads into
    Vector2 startPos{-6, -3.5f};            // where a new run puts the player in the first room, world
    // The path grid around the current room.
    int pathGridWidth = 48;         // nodes along x
    int pathGridDepth = 10;         // nodes along y
    float pathGridNodeSize = 0.5f;  // a node's side, world units
    // The template cloned for each monster kind.
    PrefabRef spiderTemplate, screechTemplate, rushTemplate, ambushTemplate, eyesTemplate, haltTemplate,
        seekTemplate, figureTemplate, yogiTemplate, toiletMonTemplate, bendyTemplate, blackHandTemplate;
    std::vector<PrefabRef> pickableItemTemplates;  // items in the hand, one template a kind
    std::vector<PrefabRef> visibleItemTemplates;   // the same items lying loose
    PrefabRef flyCoinTemplate;                     // a coin flying to the counter
    float ratioY = 1.8f;  // how much a unit of depth weighs against a unit across, for notice distances
};

class GameRun : public Singleton<GameRun> {
public:
    static constexpr const char* kStatusKey = "gamestatus";

    GamePlayDef def;

    // Parts of the template (level data).
    Ref<Text> collectedCoinText;
    Ref<GameObject> hitScreen, pepsiUI, topUI, weather, boosterUI, settingsUI, playBtn, endGameUI, jackJC;
    LevelEvent OnGameReady;
    Ref<NotifiItemManager> notifiItemManager;
    Ref<Player> player;

    // ---- run-time state (the run changes it through the calls below) ----
    const std::vector<Ref<FlyCoin>>& flyCoins() const { return flyCoins_; }
    const std::vector<Ref<Room>>& instantiatedRooms() const { return instantiatedRooms_; }
    const std::vector<Ref<Room>>& instantiatedTrapRooms() const { return instantiatedTrapRooms_; }
    int totalRooms() const { return totalRooms_; }
    const Ref<Room>& currentRoom() const { return currentRoom_; }
    int currentRoomId() const { return currentRoomId_; }
    // A chasing monster is about: no interstitial on the next room entry.
    bool noInterAdPlease() const { return noInterAdPlease_; }
    void IDemandNoInterAds(bool yes) { noInterAdPlease_ = yes; }
    const std::shared_ptr<GameStatus>& gameStatus() const { return gameStatus_; }  // the saved run
    // What the play button says: "play" for a new run, "continue" for a restored one.
    const std::string& playButtonText() const { return playButtonText_; }
    // A saved run that could not be used was set aside at the last creation.
    bool lastLoadFailed() const { return lastLoadFailed_; }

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

protected:
    std::vector<Ref<FlyCoin>> flyCoins_;
    std::vector<Ref<Room>> instantiatedRooms_;
    std::vector<Ref<Room>> instantiatedTrapRooms_;
    int totalRooms_ = 0;
    Ref<Room> currentRoom_;
    int currentRoomId_ = 0;
    bool noInterAdPlease_ = false;
    std::shared_ptr<GameStatus> gameStatus_;
    std::string playButtonText_;
    bool lastLoadFailed_ = false;

private:
    GameData defaults;
};

}  // namespace sh
