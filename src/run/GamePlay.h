#pragma once
// The run: a row of rooms cloned from the room groups (each group's rooms in a random order) and a second
// row of trap rooms. Restores a saved run or builds a new one, keeps the current room and its two
// neighbours active, moves the current room forward and back, builds the next group as the player nears
// it, refreshes the path grid, and is the lookup point for monster, item and flying-coin templates.
#include <string>
#include <vector>

#include "core/GameRun.h"
#include "platform/DataError.h"
#include "platform/Sequence.h"

namespace sh {

class PrefabLibrary;

class GamePlay : public GameRun {
public:
    // The run itself (the folders below reach it as GameRun).
    static GamePlay* instance(Engine& engine) { return dynamic_cast<GamePlay*>(GameRun::instance(engine)); }

    PlayerHands* hands() const override;

    // Restores the saved run when there is one that fits the level data, else builds a new one.
    void Creation();
    void SaveStatus() override;
    void SaveAtArrival(const Room& room) override;
    // Rewrites the saved run with what happened since its last save point (coins taken, hits, the
    // flashlight), when there is a run to continue. Also done when the app is paused or closed.
    void SaveRunInProgress();
    void DeleteStatus() override;
    void LetsGo() override;
    void Replay() override;
    void GoHome() override;
    bool CheckNextRoomSpawned(int roomId) override;
    void GoToNextRoom() override;
    void GoToPrevRoom(bool fromTrapRoom) override;
    void GoToTrapRoom(Room& trapRoom) override;
    Room* GetSpawnedRoom(const Room& room, bool getNext) const override;
    Room* GetRoom(int id) const override;
    Room* GetTrapRoom(int id) const override;
    Room* GetRndTrapRoom(int trapGroupId) override;
    Room* GetRoomAtPosition(float x) const override;
    void RefreshPathGrid() override;
    PrefabRef* GetMonsterTemplate(EMonster monsterType) override;
    GameObject* GetPickableItem(EPickable itemType) override;
    GameObject* GetVisibleItem(EPickable itemType) override;
    void CollectCoin(int amount) override;
    void OpenCollectCoinUI() override;
    void OpenBoosterUI() override;
    FlyCoin* GetFlyCoin() override;
    void Victory() override;
    void _Interact() override;
    void _OpenSetting();
    void Jump(bool next) override;

    // Level-data checks that span templates: every trap group holds at least as many rooms as there are
    // trap doors naming it in the run's rooms. `gameRoot` names the template that carries GamePlay.
    static void CheckLevelData(const PrefabLibrary& library, const std::string& gameRoot, DataErrors& errors);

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

    std::vector<ItemTemplate> pickableIndex, visibleIndex;
    bool itemsIndexed = false;
};

}  // namespace sh
