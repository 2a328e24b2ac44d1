#pragma once
// The run: a row of rooms cloned from the room groups (each group's rooms in a random order) and a second
// row of trap rooms. Restores a saved run or builds a new one, keeps the current room and its two
// neighbours active, moves the current room forward and back, builds the next group as the player nears
// it, refreshes the path grid, and is the lookup point for monster, item and flying-coin templates.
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
#include "platform/Sequence.h"

namespace sh {

class Room;
class Player;
class NotifiItemManager;
class FlyCoin;
class Text;
class GameObject;
class PrefabLibrary;

class GamePlay : public Singleton<GamePlay> {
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

    // Restores the saved run when there is one that fits the level data, else builds a new one.
    void Creation();
    void SaveStatus();
    // The save on arriving in `room` (a door walk's end): any trap room, or a regular room past the first.
    void SaveAtArrival(const Room& room);
    // Rewrites the saved run with what happened since its last save point (coins taken, hits, the
    // flashlight), when there is a run to continue. Also done when the app is paused or closed.
    void SaveRunInProgress();
    void DeleteStatus();
    void LetsGo();
    void Replay();
    void GoHome();
    bool CheckNextRoomSpawned(int roomId);
    void GoToNextRoom();
    void GoToPrevRoom(bool fromTrapRoom);
    void GoToTrapRoom(Room& trapRoom);
    Room* GetSpawnedRoom(const Room& room, bool getNext) const;
    Room* GetRoom(int id) const;
    Room* GetTrapRoom(int id) const;
    Room* GetRndTrapRoom(int trapGroupId);
    Room* GetRoomAtPosition(float x) const;
    void RefreshPathGrid();
    // Null for kinds without a template (None, BoneFire).
    PrefabRef* GetMonsterTemplate(EMonster monsterType);
    // New unparented clones, or null when no template has that kind.
    GameObject* GetPickableItem(EPickable itemType);
    GameObject* GetVisibleItem(EPickable itemType);
    void CollectCoin(int amount);
    void OpenCollectCoinUI();
    void OpenBoosterUI();
    FlyCoin* GetFlyCoin();
    void Victory();
    void _Interact();
    void _OpenSetting();
    void Jump(bool next);
    void IDemandNoInterAds(bool yes) { noInterAdPlease = yes; }

    // Level-data checks that span templates: every trap group holds at least as many rooms as there are
    // trap doors naming it in the run's rooms. `gameRoot` names the template that carries GamePlay.
    static void CheckLevelData(const PrefabLibrary& library, const std::string& gameRoot,
                               std::vector<std::string>& errors);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void CreateRooms();
    // False when a saved room names no template; nothing is kept of the attempt then.
    bool LoadRooms(std::string& why);
    void CreateTrapRooms(const std::vector<std::shared_ptr<RoomStatus>>* statuses);
    void CreateGroup(int r);
    void PlaceRoom(int r);
    void spawnHome();
    void ApplyActiveWindow();
    void DestroyRooms(std::vector<Ref<Room>>& rooms);
    Room* CloneRoom(const PrefabRef& tpl);
    Task refreshPathGrid();
    Task haha();
    struct ItemTemplate {
        EPickable kind;
        const PrefabRef* tpl;
    };
    void IndexItemTemplates();
    GameObject* CloneItem(const std::vector<ItemTemplate>& index, EPickable kind);

    GameData defaults;
    std::vector<ItemTemplate> pickableIndex, visibleIndex;
    bool itemsIndexed = false;
};

}  // namespace sh
