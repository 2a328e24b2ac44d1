/*
 * Runs a play-through as a row of rooms: restores it from the saved GameStatus or builds it from
 * templates, keeps the rooms around the current one enabled, and saves progress. Start leads to
 * Creation, which tries LoadRooms and falls back to CreateRooms; spawnHome then sets up the home
 * screen, and LetsGo begins play from the player's record. instantiatedRooms_ and
 * gameStatus_->roomStatuses grow in step, so one index means the same room in both. Trap rooms
 * have their own row and numbering. CheckLevelData works on the templates alone and makes sure
 * that there are enough trap rooms for the trap doors.
 */
#include "run/GamePlay.h"

#include <algorithm>
#include <map>
#include <optional>

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/TimeManager.h"
#include "monsters/Monster.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/GridGraph.h"
#include "platform/Log.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/TypeRegistry.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/BackwardDoor.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "ui/FlyCoin.h"

namespace sh {

namespace {
void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}
}  // namespace

PlayerHands* GamePlay::hands() const {
    return player.get();
}

void GamePlay::Start() {
    // Once per start of the application, by the engine's (injectable) clock.
    TimeManager::CheckRetention(engine());
    Creation();
}

// Also reached from GoHome with rooms already standing. That works because LoadRooms and
// CreateRooms destroy the old rooms before they build new ones.
void GamePlay::Creation() {
    float camRatio = 1;
    if (GameManager* gm = GameManager::instance(engine())) camRatio = gm->camRatio();
    for (Camera* cam : engine().scene().FindObjectsOfType<Camera>())
        if (cam->isMain) cam->orthographicSize = camRatio * 5.4f;
    // The length of the whole run, not of what is built so far: groups of 1, 10 and 5 rooms give
    // 16. LoadRooms compares the save with it, so it has to be counted first.
    totalRooms_ = 0;
    for (const auto& g : def.roomGroups) totalRooms_ += static_cast<int>(g.rooms.size());

    lastLoadFailed_ = false;
    bool restored = false;
    if (SaveLoadSystem::HasKey(engine(), kStatusKey)) {
        // An unreadable file is moved aside here and the run starts anew.
        gameStatus_ = SaveLoadSystem::LoadOrSetAside<GameStatus>(engine(), kStatusKey);
        if (!gameStatus_) lastLoadFailed_ = true;
        std::string why;
        if (gameStatus_ && !LoadRooms(why)) {
            SaveLoadSystem::SetAside(SaveLoadSystem::StoreOf(engine()), kStatusKey, {}, why);
            log().Warning("saved run does not fit the level data (" + why + "); a new run starts");
            lastLoadFailed_ = true;
            // Dropping the record leaves `restored` false, so the branch for a new run is taken,
            // and CreateRooms clears whatever LoadRooms had already built.
            gameStatus_ = nullptr;
        }
        restored = gameStatus_ != nullptr;
    }
    if (restored) {
        spawnHome();
        playButtonText_ = "continue";
    } else {
        // The empty record must exist before CreateRooms, which appends the status of each room it
        // builds. InitData waits until spawnHome has woken the player and set its position.
        gameStatus_ = std::make_shared<GameStatus>();
        CreateRooms();
        spawnHome();
        if (player) gameStatus_->playerStatus = player->InitData();
        playButtonText_ = "play";
    }
    ApplyActiveWindow();
}

// Enables the current room and its neighbours and disables the rest of the main row: with room 3
// current, 2, 3 and 4 are on. It walks the whole row, so it suits a jump to a distant room; the
// door walks only change the edges of this window.
void GamePlay::ApplyActiveWindow() {
    for (std::size_t i = 0; i < instantiatedRooms_.size(); ++i) {
        Room* r = instantiatedRooms_[i].get();
        if (!r) continue;
        const int id = static_cast<int>(i);
        if (currentRoomId_ - 1 <= id && id <= currentRoomId_ + 1)
            r->Enable();
        else
            r->Disable();
    }
}

void GamePlay::DestroyRooms(std::vector<Ref<Room>>& rooms) {
    for (auto& r : rooms)
        if (r) engine().scene().Destroy(&r->gameObject());
    rooms.clear();
}

// Gives null for an empty reference, a failed build or a template without a Room on its root, and
// in the last case destroys the stray object. LoadRooms treats null as a save that does not fit,
// while the builders of new rooms skip the entry.
Room* GamePlay::CloneRoom(const PrefabRef& tpl) {
    if (!tpl) return nullptr;
    GameObject* made = engine().scene().Instantiate(tpl.prefab, &transform());
    Room* room = made ? made->GetComponent<Room>() : nullptr;
    if (!room && made) {
        log().Error(tpl.name + ": a room template needs a Room component on its root");
        engine().scene().Destroy(made);
    }
    return room;
}

// Expects a fresh gameStatus_, since the calls below append to its lists. Only the first group is
// built here; CheckNextRoomSpawned adds each later group when the player gets near it.
void GamePlay::CreateRooms() {
    // If the player hangs under a room, destroying that room would destroy the player too, so it
    // is moved out first.
    if (player) player->transform().SetParent(&transform(), true);
    DestroyRooms(instantiatedRooms_);
    // Trap rooms come before the main row because GetRndTrapRoom picks from the built ones: a trap
    // door asking for its room while the main row is being made would otherwise find none.
    CreateTrapRooms(nullptr);
    currentRoomId_ = 0;
    CreateGroup(0);
    PlaceRoom(0);
}

// Returns false with the reason in `why` when the save does not match the templates. The checks on
// the lists run before the old rooms are destroyed. After a failure the caller must discard
// gameStatus_.
bool GamePlay::LoadRooms(std::string& why) {
    // Every saved room must name a template before anything is built.
    auto fits = [&](const std::vector<std::shared_ptr<RoomStatus>>& list,
                    const std::vector<RoomGroup>& groups, const char* what) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& s = list[i];
            // A missing record is refused as well and is reported as group -1 room -1. Passing
            // this test is what makes the unchecked indexing into roomGroups further down valid.
            if (!s || s->groupId < 0 || s->groupId >= static_cast<int>(groups.size()) || s->roomId < 0 ||
                s->roomId >= static_cast<int>(groups[static_cast<std::size_t>(s->groupId)].rooms.size())) {
                why = std::string(what) + " " + std::to_string(i) + " names group " +
                      std::to_string(s ? s->groupId : -1) + " room " + std::to_string(s ? s->roomId : -1) +
                      ", which no template has";
                return false;
            }
        }
        return true;
    };
    if (!fits(gameStatus_->roomStatuses, def.roomGroups, "room") ||
        !fits(gameStatus_->trapRoomStatuses, def.trapRoomGroups, "trap room"))
        return false;
    std::size_t trapCount = 0;
    for (const auto& g : def.trapRoomGroups) trapCount += g.rooms.size();
    // The count must match exactly, because CreateTrapRooms pairs saved record j with the j-th
    // trap room in template order.
    if (gameStatus_->trapRoomStatuses.size() != trapCount) {
        why = std::to_string(gameStatus_->trapRoomStatuses.size()) + " trap rooms saved, " +
              std::to_string(trapCount) + " in the level data";
        return false;
    }
    // Fewer saved rooms than totalRooms_ is normal, since groups are built only as the player
    // reaches them. None at all, or more than the run can have, does not fit.
    if (static_cast<int>(gameStatus_->roomStatuses.size()) > totalRooms_ ||
        gameStatus_->roomStatuses.empty()) {
        why = std::to_string(gameStatus_->roomStatuses.size()) + " rooms saved, the run has " +
              std::to_string(totalRooms_);
        return false;
    }
    if (!gameStatus_->playerStatus) gameStatus_->playerStatus = std::make_shared<PlayerStatus>();

    CreateTrapRooms(&gameStatus_->trapRoomStatuses);
    DestroyRooms(instantiatedRooms_);
    const auto statuses = gameStatus_->roomStatuses;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const auto& s = statuses[i];
        const PrefabRef& tpl =
            def.roomGroups[static_cast<std::size_t>(s->groupId)].rooms[static_cast<std::size_t>(s->roomId)];
        Room* room = CloneRoom(tpl);
        if (!room) {
            why = "room template " + tpl.name + " cannot be built";
            DestroyRooms(instantiatedRooms_);
            return false;
        }
        // Two different numbers meet here. The saved roomId is the template's index inside its
        // group, while i is the room's place in the run, which is what GetRoom expects. The fifth
        // room of a run may well come from template 0 of its group.
        room->Place(s->groupId, s->roomId, static_cast<int>(i), 0);
        // Monster data is not imported at this point; LetsGo does that for the restored rooms when
        // play begins.
        room->ImportData(s);
        instantiatedRooms_.push_back(room);
    }
    // A restored run also shows the home screen in room 0. LetsGo moves on to the saved room.
    PlaceRoom(0);
    return true;
}

// Builds every trap room up front, in template order. With `statuses` each room takes its saved
// record; with null it gets new contents and its record is appended to gameStatus_. The number j
// runs on across groups: after a group of two, the next group starts at 2, which is how
// GetRndTrapRoom finds its range.
void GamePlay::CreateTrapRooms(const std::vector<std::shared_ptr<RoomStatus>>* statuses) {
    DestroyRooms(instantiatedTrapRooms_);
    int j = 0;
    for (std::size_t g = 0; g < def.trapRoomGroups.size(); ++g) {
        for (std::size_t k = 0; k < def.trapRoomGroups[g].rooms.size(); ++k) {
            Room* room = CloneRoom(def.trapRoomGroups[g].rooms[k]);
            if (!room) continue;
            room->Place(static_cast<int>(g), static_cast<int>(k), j, 30);
            if (statuses && static_cast<std::size_t>(j) < statuses->size()) {
                room->ImportData((*statuses)[static_cast<std::size_t>(j)]);
                room->ImportMonsDatas((*statuses)[static_cast<std::size_t>(j)]);
            } else {
                room->ImportData(nullptr);
                room->PutItems();
                room->ImportMonsDatas(nullptr);
                gameStatus_->trapRoomStatuses.push_back(room->status());
            }
            // ApplyActiveWindow looks only at the main row, so trap rooms have to be switched off
            // here.
            room->Disable();
            instantiatedTrapRooms_.push_back(room);
            ++j;
        }
    }
}

// Builds the group whose first room has index r in the run, in shuffled order. s adds up the sizes
// of the groups passed over: with sizes 3 and 4, r = 3 stops at the second group. r must be the
// start of a group; with r = 4 both groups would be passed over and nothing built.
void GamePlay::CreateGroup(int r) {
    int s = 0;
    for (std::size_t gi = 0; gi < def.roomGroups.size(); ++gi) {
        const auto& group = def.roomGroups[gi].rooms;
        if (s < r) {
            s += static_cast<int>(group.size());
            continue;
        }
        std::vector<std::size_t> left(group.size());
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
        int p = r;
        while (!left.empty()) {
            // Each draw takes one index out of `left`, so every entry of the group is used once
            // and the loop ends when none remain.
            const auto pick = static_cast<std::size_t>(random().Range(0, static_cast<int>(left.size())));
            const std::size_t idx = left[pick];
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
            // The first template of the group with the same name: a group may list one template twice.
            std::size_t first = idx;
            // In a group listing A, B, A, drawing index 2 records index 0. LoadRooms later looks
            // up that index and gets a template of the same name.
            for (std::size_t i = 0; i < group.size(); ++i)
                if (group[i].name == group[idx].name) {
                    first = i;
                    break;
                }
            Room* room = CloneRoom(group[idx]);
            if (!room) continue;
            // Only room 0, where a new run starts, escapes this. Other rooms are enabled by
            // ApplyActiveWindow or by the door walks as the player comes near.
            if (p >= 1) room->Disable();
            room->Place(static_cast<int>(gi), static_cast<int>(first), p, 0);
            room->ImportData(nullptr);
            room->ImportMonsDatas(nullptr);
            room->PutItems();
            // The record and the room are appended together, and a room that could not be cloned
            // adds neither. LetsGo depends on this when it pairs the two lists by index.
            gameStatus_->roomStatuses.push_back(room->status());
            instantiatedRooms_.push_back(room);
            if (p > r) room->Disable();
            ++p;
        }
        return;
    }
}

void GamePlay::PlaceRoom(int r) {
    currentRoomId_ = r;
    currentRoom_ = GetRoom(r);
    ApplyActiveWindow();
}

// Needs a gameStatus_, which Creation and Replay provide before calling it, and a current room to
// put the player in. Clearing boosterUIOpened lets OpenBoosterUI show its window again in the
// coming run.
void GamePlay::spawnHome() {
    noInterAdPlease_ = false;
    gameStatus_->boosterUIOpened = false;
    if (SoundManager* sm = SoundManager::instance(engine())) sm->ClearLoopSfxs();
    Show(topUI, false);
    if (NotifiItemManager* n = notifiItemManager.get()) n->Close();
    // LetsGo hid the button's panel; the home screen needs both back.
    if (GameObject* b = playBtn.get()) {
        if (Transform* parent = b->transform().parent()) parent->gameObject().SetActive(true);
        b->SetActive(true);
    }
    if (Player* p = player.get()) {
        p->transform().SetParent(&transform(), true);
        if (Room* room = currentRoom_.get()) {
            p->WakeUp(*room);
            room->PlayerEnter();
        }
        // Set last, so startPos holds whatever waking up and entering the room did to the
        // position.
        p->SetPos(def.startPos);
    }
    if (Text* t = collectedCoinText.get())
        if (Transform* parent = t->transform().parent()) parent->gameObject().SetActive(false);
    OnGameReady.Invoke();
}

// Leaves the home screen and starts play. A new run whose record the player already holds stays in
// room 0; any other record is handed to the player after the row has been placed around its room.
void GamePlay::LetsGo() {
    // The home screen's tune gives way to the run's own music.
    if (SoundManager* sm = SoundManager::instance(engine())) sm->StopBGMusics();
    auto ps = gameStatus_->playerStatus;
    if (ps) {
        // In a trap room the run's current room is the one whose trap door leads there.
        int target = ps->currentRoomId;
        if (ps->inTrapRoom) {
            // The saved currentRoomId counts in the trap row here, so it cannot be used as a
            // main-row index. If the way back through the doors is not linked, the current room is
            // kept.
            target = currentRoomId_;
            if (Room* trap = GetTrapRoom(ps->currentRoomId))
                if (trap->backwardDoor && trap->backwardDoor->connectedTrapDoor())
                    if (Room* holder = trap->backwardDoor->connectedTrapDoor()->currentRoom())
                        target = holder->roomId();
        }
        // The inner max keeps the upper bound at 0 when no room is built; std::clamp with bounds 0
        // and -1 would be undefined.
        target = std::clamp(target, 0, std::max(0, static_cast<int>(instantiatedRooms_.size()) - 1));
        // A restored record is not the player's own yet, even when it was saved in room 0 (a revive
        // there): the player must adopt it, or its health, item and position would not be kept.
        const bool adopted = player && player->thisStatus() == ps;
        if (target != currentRoomId_ || ps->inTrapRoom || !adopted) {
            if (target > 1)
                if (BackgroundMusic* bg = BackgroundMusic::instance(engine()); bg && !bg->bgClips.empty())
                    bg->PlayRandomBGMusic();
            PlaceRoom(target);
            if (player) player->InportData(ps);
            OpenCollectCoinUI();
        }
    }
    for (std::size_t i = 0; i < instantiatedRooms_.size() && i < gameStatus_->roomStatuses.size(); ++i)
        if (Room* r = instantiatedRooms_[i].get()) r->ImportMonsDatas(gameStatus_->roomStatuses[i]);
    for (std::size_t j = 0; j < instantiatedTrapRooms_.size() && j < gameStatus_->trapRoomStatuses.size();
         ++j)
        if (Room* r = instantiatedTrapRooms_[j].get()) r->ImportMonsDatas(gameStatus_->trapRoomStatuses[j]);
    // Hides the button's whole panel, or just the button when it has no parent. spawnHome turns
    // both back on.
    if (GameObject* b = playBtn.get()) {
        if (Transform* parent = b->transform().parent())
            parent->gameObject().SetActive(false);
        else
            b->SetActive(false);
    }
    if (Room* r = currentRoom_.get()) r->ReadyFirt();
    if (player) player->Ready();
    Show(topUI, true);
}

// Starts over in memory only: a save already stored stays as it is until SaveStatus or
// DeleteStatus is called. The new record comes first because CreateRooms appends to it.
void GamePlay::Replay() {
    gameStatus_ = std::make_shared<GameStatus>();
    CreateRooms();
    spawnHome();
    if (player) gameStatus_->playerStatus = player->InitData();
    playButtonText_ = "play";
}

// Creation replaces gameStatus_ with the stored save or a new run, so progress not saved before
// this call is gone.
void GamePlay::GoHome() {
    if (player) player->transform().SetParent(&transform(), true);
    Creation();
}

void GamePlay::SaveStatus() {
    if (gameStatus_) SaveLoadSystem::Save(engine(), *gameStatus_, kStatusKey);
}

void GamePlay::SaveAtArrival(const Room& room) {
    // Trap rooms are numbered from 0 in their own row: arriving in any of them is a save point.
    if (room.isTrapRoom() || room.roomId() > 0) SaveStatus();
}

void GamePlay::SaveRunInProgress() {
    // Before the first save point and after a death there is no run to continue. A door walk saves on
    // arrival, and a knocked-down player must not escape the blow by quitting.
    if (Player* p = player.get(); p && (p->pepsi() || p->goingThroughDoor())) return;
    // A stored key is the sign of a run worth keeping: arriving at a save point creates it and
    // DeleteStatus removes it. This call therefore updates a save but does not start one.
    if (SaveLoadSystem::HasKey(engine(), kStatusKey)) SaveStatus();
}

void GamePlay::OnApplicationPause(bool paused) {
    if (paused) SaveRunInProgress();
}

void GamePlay::OnApplicationQuit() {
    SaveRunInProgress();
}

void GamePlay::DeleteStatus() {
    SaveLoadSystem::Delete(engine(), kStatusKey);
}

// Says whether the run goes on after roomId, and builds the next group if its rooms are not there
// yet. With 16 rooms in all, room 15 gives false; with only room 0 built, asking from room 0
// builds the group starting at 1.
bool GamePlay::CheckNextRoomSpawned(int roomId) {
    const int n = roomId + 1;
    if (n >= totalRooms_) return false;
    if (n >= static_cast<int>(instantiatedRooms_.size())) CreateGroup(n);
    RefreshPathGrid();
    return true;
}

// A next room can belong to the run and still come back null, because its group is not built. Jump
// calls CheckNextRoomSpawned first for that reason.
Room* GamePlay::GetSpawnedRoom(const Room& room, bool getNext) const {
    const int id = room.roomId();
    if (getNext) return id >= totalRooms_ - 1 ? nullptr : GetRoom(id + 1);
    return id < 1 ? nullptr : GetRoom(id - 1);
}

Room* GamePlay::GetRoom(int id) const {
    if (id < 0 || id >= static_cast<int>(instantiatedRooms_.size())) return nullptr;
    return instantiatedRooms_[static_cast<std::size_t>(id)].get();
}

Room* GamePlay::GetTrapRoom(int id) const {
    if (id < 0 || id >= static_cast<int>(instantiatedTrapRooms_.size())) return nullptr;
    return instantiatedTrapRooms_[static_cast<std::size_t>(id)].get();
}

// The next room must be built already, or currentRoom_ becomes null. The window of enabled rooms
// slides by one: going from 3 to 4 disables 2 and enables 5, while 3 stays on behind the player.
void GamePlay::GoToNextRoom() {
    ++currentRoomId_;
    currentRoom_ = GetRoom(currentRoomId_);
    if (Room* r = currentRoom_.get()) r->PlayerEnter();
    if (currentRoomId_ > 1)
        if (Room* old = GetRoom(currentRoomId_ - 2)) old->Disable();
    if (currentRoomId_ + 1 < static_cast<int>(instantiatedRooms_.size()))
        if (Room* next = GetRoom(currentRoomId_ + 1)) next->Enable();
}

// Out of a trap room, only currentRoom_ changes, to the room holding the linked trap door;
// currentRoomId_ never left the main row. Otherwise the window slides back: going from 5 to 4
// disables 6 and enables 3.
void GamePlay::GoToPrevRoom(bool fromTrapRoom) {
    if (fromTrapRoom) {
        Room* trap = currentRoom_.get();
        TrapDoor* door = trap && trap->backwardDoor ? trap->backwardDoor->connectedTrapDoor() : nullptr;
        if (door && door->currentRoom()) currentRoom_ = door->currentRoom();
    } else {
        --currentRoomId_;
        currentRoom_ = GetRoom(currentRoomId_);
        if (currentRoomId_ < static_cast<int>(instantiatedRooms_.size()) - 2)
            if (Room* r = GetRoom(currentRoomId_ + 2)) r->Disable();
        if (currentRoomId_ - 1 >= 0)
            if (Room* r = GetRoom(currentRoomId_ - 1)) r->Enable();
    }
    if (Room* r = currentRoom_.get()) {
        r->Enable();
        r->PlayerBack();
    }
}

void GamePlay::GoToTrapRoom(Room& trapRoom) {
    // currentRoomId_ is left alone on purpose of the way back: it still names the main-row room
    // while currentRoom_ points into the trap row.
    currentRoom_ = &trapRoom;
    trapRoom.PlayerEnter();
}

// Picks at random among the group's rooms that no trap door is linked to. With groups of 2 and 3
// rooms, group 1 covers indices 2 to 4. The pick is not reserved here: the room stays a candidate
// until its backward door is connected, so the caller must link it before asking again.
Room* GamePlay::GetRndTrapRoom(int trapGroupId) {
    if (trapGroupId < 0 || trapGroupId >= static_cast<int>(def.trapRoomGroups.size())) return nullptr;
    std::size_t s = 0;
    for (int g = 0; g < trapGroupId; ++g) s += def.trapRoomGroups[static_cast<std::size_t>(g)].rooms.size();
    const std::size_t n = def.trapRoomGroups[static_cast<std::size_t>(trapGroupId)].rooms.size();
    std::vector<Room*> candidates;
    for (std::size_t j = s; j < s + n && j < instantiatedTrapRooms_.size(); ++j) {
        Room* r = instantiatedTrapRooms_[j].get();
        if (r && r->backwardDoor && !r->backwardDoor->connectedTrapDoor()) candidates.push_back(r);
    }
    // The level data is checked to give every trap door a free room; a door left without one stays shut.
    if (candidates.empty()) {
        log().Warning("trap group " + std::to_string(trapGroupId) + " has no free trap room left");
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(random().Range(0, static_cast<int>(candidates.size())))];
}

Room* GamePlay::GetRoomAtPosition(float x) const {
    // Each room covers 24 units of x, room 0 ending at 13.449: x = 13.4 gives 0.998, so room 0,
    // and x = 13.5 gives 1.002, so room 1. Positions left of the row count as room 0, and those
    // beyond the last built room give null.
    auto index = static_cast<long long>((static_cast<double>(x) + 10.551) / 24.0);
    if (index < 0) index = 0;
    if (index >= static_cast<long long>(instantiatedRooms_.size())) return nullptr;
    return instantiatedRooms_[static_cast<std::size_t>(index)].get();
}

Task GamePlay::refreshPathGrid() {
    // The current room is read only after this wait. When Jump asks for the next room and then
    // moves on in the same frame, the grid is centred on the room it moved to.
    co_await NextFrame{};
    GridGraph* grid = engine().GetSystem<GridGraph>();
    Room* r = currentRoom_.get();
    if (!grid || !r) co_return;
    Vector3 p = r->transform().position();
    Vector2 center{p.x, p.y - 3.8f};
    // The size and node spacing from the level data are applied the first time only; afterwards
    // the same grid is moved and scanned again.
    if (grid->width() == 0)
        grid->SetGrid(center, def.pathGridWidth, def.pathGridDepth, def.pathGridNodeSize);
    else
        grid->SetCenter(center);
    grid->Scan();
}

void GamePlay::RefreshPathGrid() {
    StartSequence(refreshPathGrid(), "refreshPathGrid");
}

// The pointer leads into `def` and is not a copy. Null means that the kind has no case here or
// that its template reference is empty, so callers must check it.
PrefabRef* GamePlay::GetMonsterTemplate(EMonster monsterType) {
    PrefabRef* t = nullptr;
    switch (monsterType) {
        case EMonster::Spider:
            t = &def.spiderTemplate;
            break;
        case EMonster::RoomMonster_Creech:
            t = &def.screechTemplate;
            break;
        case EMonster::RoomMonster_Rush:
            t = &def.rushTemplate;
            break;
        case EMonster::RoomMonster_Ambush:
            t = &def.ambushTemplate;
            break;
        case EMonster::RoomMonster_Eyes:
            t = &def.eyesTemplate;
            break;
        case EMonster::RoomMonster_Halt:
            t = &def.haltTemplate;
            break;
        case EMonster::RoomMonster_Seek:
            t = &def.seekTemplate;
            break;
        case EMonster::RoomMonster_Figure:
            t = &def.figureTemplate;
            break;
        case EMonster::Bendy:
            t = &def.bendyTemplate;
            break;
        case EMonster::RoomMonster_Yogi:
            t = &def.yogiTemplate;
            break;
        case EMonster::ToiletMon:
            t = &def.toiletMonTemplate;
            break;
        case EMonster::BlackHand:
            t = &def.blackHandTemplate;
            break;
        default:
            return nullptr;
    }
    return *t ? t : nullptr;
}

void GamePlay::IndexItemTemplates() {
    if (itemsIndexed) return;
    // Set before the probing, so a request for an item made while a probe is being built returns
    // at once and does not start the indexing again.
    itemsIndexed = true;
    // Each template is built once to read its kind; the probes are destroyed with the frame.
    auto probe = [&](const PrefabRef& ref, bool visible) -> std::optional<EPickable> {
        if (!ref) return std::nullopt;
        GameObject* made = engine().scene().Instantiate(ref.prefab);
        if (!made) return std::nullopt;
        std::optional<EPickable> kind;
        if (visible) {
            if (VisibleItem* v = made->GetComponent<VisibleItem>(); v && v->avatar)
                kind = v->avatar->itemType;
        } else if (PickableItem* p = made->GetComponent<PickableItem>()) {
            kind = p->itemType;
        }
        // Destruction waits for the end of the frame, so the probe is switched off to keep it from
        // taking part until then.
        made->SetActive(false);
        engine().scene().Destroy(made);
        return kind;
    };
    // The index keeps pointers to the entries of `def`, so these lists must not be changed
    // afterwards. A template whose kind cannot be read is left out.
    for (const auto& ref : def.pickableItemTemplates)
        if (auto k = probe(ref, false)) pickableIndex.push_back({*k, &ref});
    for (const auto& ref : def.visibleItemTemplates)
        if (auto k = probe(ref, true)) visibleIndex.push_back({*k, &ref});
}

// When several templates have the same kind, the first in the list is used. Null means that no
// indexed template has that kind or that the build failed.
GameObject* GamePlay::CloneItem(const std::vector<ItemTemplate>& index, EPickable kind) {
    for (const auto& e : index)
        if (e.kind == kind) return engine().scene().Instantiate(e.tpl->prefab);
    return nullptr;
}

GameObject* GamePlay::GetPickableItem(EPickable itemType) {
    IndexItemTemplates();
    return CloneItem(pickableIndex, itemType);
}

GameObject* GamePlay::GetVisibleItem(EPickable itemType) {
    IndexItemTemplates();
    return CloneItem(visibleIndex, itemType);
}

void GamePlay::CollectCoin(int amount) {
    // Raised before SaveRunInProgress below, so that the saved run contains this coin.
    gameStatus_->coinCollected += amount;
    if (Text* t = collectedCoinText.get()) t->SetText(std::to_string(gameStatus_->coinCollected));
    if (GameManager* gm = GameManager::instance(engine()))
        if (gm->userData()) gm->userData()->AddCoin(amount, true);
    // The wallet has just been written: the run must be too, or a continue would offer the taken coin again.
    SaveRunInProgress();
    if (SoundManager* sm = SoundManager::instance(engine())) sm->PlaySfx(gameData().getCoin, 0, 0.8f);
}

void GamePlay::OpenCollectCoinUI() {
    if (Text* t = collectedCoinText.get()) {
        t->SetText(std::to_string(gameStatus_->coinCollected));
        if (Transform* parent = t->transform().parent()) parent->gameObject().SetActive(true);
    }
}

void GamePlay::OpenBoosterUI() {
    if (gameStatus_->boosterUIOpened) return;
    gameStatus_->boosterUIOpened = true;
    Show(boosterUI, true);
}

// Reuses a coin that is not flying and makes a new one only when all are in the air. A returned
// coin counts as free until its isFlying is set, so two calls before that give the same coin.
FlyCoin* GamePlay::GetFlyCoin() {
    for (auto& c : flyCoins_)
        if (c && !c->isFlying) return c.get();
    if (!def.flyCoinTemplate) return nullptr;
    GameObject* made = engine().scene().Instantiate(def.flyCoinTemplate.prefab, &transform());
    FlyCoin* coin = made ? made->GetComponent<FlyCoin>() : nullptr;
    if (!coin && made) coin = made->AddComponent<FlyCoin>();
    if (coin) flyCoins_.push_back(coin);
    return coin;
}

void GamePlay::Victory() {
    // The walk out ends play: only the player's state machine stops (no death is counted).
    if (player && player->stateMachine) player->stateMachine->Ded();
    Show(topUI, false);
    Show(endGameUI, true);
    // The attribution report goes through the analytics manager once it exists.
    log().Info("level reached " + std::to_string(currentRoomId_));
}

void GamePlay::_Interact() {
    if (player) player->Interact();
}

void GamePlay::_OpenSetting() {
    Show(settingsUI, true);
}

// Ends the door walk that Jump began. Until it has run, Jump refuses another move because
// goingThroughDoor is still set.
Task GamePlay::haha() {
    co_await Seconds{0.1f};
    if (player) player->GoingThroughDoor(false);
}

void GamePlay::Jump(bool next) {
    Player* p = player.get();
    if (!p || p->goingThroughDoor()) return;
    Room* here = p->currentRoom().get();
    if (!here) return;
    Room* target = nullptr;
    if (next) {
        // Checked before GoingThroughDoor(true), as is the target in the other branch: a refused
        // jump returns without leaving the player marked as walking through a door.
        if (!CheckNextRoomSpawned(here->roomId())) return;
        p->GoingThroughDoor(true);
        target = GetSpawnedRoom(*here, true);
        GoToNextRoom();
    } else {
        target = GetSpawnedRoom(*here, false);
        if (!target) return;
        p->GoingThroughDoor(true);
        GoToPrevRoom(false);
    }
    if (target) {
        p->SkippedTo(*target);
        if (target->backwardDoor) p->SetPos(target->backwardDoor->frontAnchor());
    }
    p->Entered();
    StartSequence(haha(), "haha");
}

// ---- level-data checks across templates ----

namespace {
// Adds up the trap doors below a node by the trap group they name. rootGroup is the group that the
// placing node sets by override, and it counts only for the nested template's root: a door written
// with group 0 but placed with override 2 is counted under 2. The depth limit ends the walk if
// templates nest in a circle.
void CountTrapDoors(const PrefabLibrary& lib, const NodeDef& n, std::optional<int> rootGroup,
                    std::map<int, int>& counts, int depth) {
    if (depth > 32) return;
    for (const auto& c : n.components)
        if (c.type && c.type->name == "TrapDoor") {
            int g = rootGroup ? *rootGroup : c.fields.value("trapGroupId", 0);
            ++counts[g];
        }
    if (!n.prefab.empty())
        if (const TemplateDef* nested = lib.Find(n.prefab)) {
            std::optional<int> ov;
            auto it = n.overrides.find("TrapDoor");
            if (it != n.overrides.end() && it->second.contains("trapGroupId") &&
                it->second["trapGroupId"].is_number_integer())
                ov = it->second["trapGroupId"].get<int>();
            CountTrapDoors(lib, nested->root, ov, counts, depth + 1);
        }
    for (const auto& child : n.children) CountTrapDoors(lib, child, std::nullopt, counts, depth + 1);
}

// Searches the nodes written in this template and does not enter nested templates, so GamePlay
// must sit on one of the root template's own nodes to be found.
const ComponentDef* FindGamePlay(const NodeDef& n, int depth) {
    if (depth > 32) return nullptr;
    for (const auto& c : n.components)
        if (c.type && c.type->name == "GamePlay") return &c;
    for (const auto& child : n.children)
        if (const ComponentDef* c = FindGamePlay(child, depth + 1)) return c;
    return nullptr;
}
}  // namespace

void GamePlay::CheckLevelData(const PrefabLibrary& lib, const std::string& gameRoot, DataErrors& errors) {
    const TemplateDef* root = lib.Find(gameRoot);
    if (!root) {
        if (lib.Refused(gameRoot)) return;
        errors.push_back({"templates", "", "no game root template named \"" + gameRoot + "\""});
        return;
    }
    const ComponentDef* gp = FindGamePlay(root->root, 0);
    if (!gp) {
        errors.push_back({root->file, "root", "the game root has no GamePlay"});
        return;
    }
    const nlohmann::json groups = gp->fields.value("roomGroups", nlohmann::json::array());
    const nlohmann::json traps = gp->fields.value("trapRoomGroups", nlohmann::json::array());
    if (!groups.is_array() || !traps.is_array()) return;  // reported by the field checks
    std::map<int, int> counts;
    // A template listed twice is counted twice, as CreateGroup builds a room for each entry.
    for (const auto& g : groups)
        if (g.is_object() && g.contains("rooms") && g["rooms"].is_array())
            for (const auto& name : g["rooms"])
                if (name.is_string())
                    if (const TemplateDef* t = lib.Find(name.get<std::string>()))
                        CountTrapDoors(lib, t->root, std::nullopt, counts, 0);
    for (const auto& [g, doors] : counts) {
        if (g < 0 || g >= static_cast<int>(traps.size())) {
            errors.push_back(
                gp->where.At(".trapRoomGroups", std::to_string(doors) + " trap door(s) name trap group " +
                                                    std::to_string(g) + ", which does not exist"));
            continue;
        }
        const auto& rooms = traps[static_cast<std::size_t>(g)].value("rooms", nlohmann::json::array());
        // Every trap door in the run needs a trap room to itself. Three doors naming a group of
        // two rooms are an error; two doors are just enough.
        if (static_cast<int>(rooms.size()) < doors)
            errors.push_back(gp->where.At(".trapRoomGroups[" + std::to_string(g) + "].rooms",
                                          std::to_string(rooms.size()) + " trap room(s) for " +
                                              std::to_string(doors) + " trap doors naming this group"));
    }
}

}  // namespace sh
