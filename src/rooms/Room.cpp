/*
 * Runs one room from placement to the player's visits. Place creates the status record, ImportData
 * fills it or replaces it with a saved one, and ImportMonsDatas then reads the monster records
 * from it, so they must run in that order. Furniture, lights, popped items and monsters share
 * their records with this status, which is how their state reaches a save. PlayerEnter and
 * PlayerBack wake the room up, and the monster methods keep the live list and the records in step
 * as monsters come, leave or are killed.
 */
#include "rooms/Room.h"

#include <algorithm>
#include <limits>

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "rooms/BackwardDoor.h"
#include "rooms/Door.h"
#include "rooms/FlashSafety.h"
#include "rooms/Furniture.h"
#include "rooms/LightBulb.h"
#include "rooms/LockPart.h"
#include "rooms/MonsterBase.h"
#include "rooms/Switcher_Light.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "rooms/Windows.h"

namespace sh {

namespace {
Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}
// Uses the fallback component's own position when the pivot is not set.
Vector2 PosOf(const Ref<GameObject>& o, const Component& fallback) {
    return XY(o ? o->transform().position() : fallback.transform().position());
}
// Without a running game the default data stands in; it is static so that the returned reference
// stays valid.
const GameData& DataOf(Engine& engine) {
    static const GameData defaults;
    GameRun* gp = GameRun::instance(engine);
    return gp ? gp->gameData() : defaults;
}
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; }),
               list.end());
}
}  // namespace

// The four door anchors fall back to the room's own position when the door is missing, so callers
// get a usable point either way.
Vector2 Room::leftDoorFrontAnchor() const {
    return backwardDoor ? PosOf(backwardDoor->exitPitvot, *backwardDoor) : XY(transform().position());
}
Vector2 Room::leftDoorBehindAnchor() const {
    return backwardDoor ? PosOf(backwardDoor->enterPivot, *backwardDoor) : XY(transform().position());
}
Vector2 Room::rightDoorFrontAnchor() const {
    return exitDoor ? exitDoor->frontAnchor() : XY(transform().position());
}
Vector2 Room::rightDoorBehindAnchor() const {
    return exitDoor ? exitDoor->behindAnchor() : XY(transform().position());
}
// A room at (100, 0) has its poles at (30, -3.68) and (170, -3.68).
Vector2 Room::LeftPole() const {
    Vector3 p = transform().position();
    return {p.x - 70, p.y - 3.68f};
}
Vector2 Room::RightPole() const {
    Vector3 p = transform().position();
    return {p.x + 70, p.y - 3.68f};
}

void Room::Place(int groupId, int idInGroup, int id, float y) {
    // A fresh record must exist before ImportData(nullptr), which appends to it without a check.
    thisStatus_ = std::make_shared<RoomStatus>();
    thisStatus_->groupId = groupId;
    thisStatus_->roomId = idInGroup;
    // Rooms stand side by side: with a roomLength of 40, id 3 is at x 120.
    transform().SetPosition({def.roomLength * static_cast<float>(id), y, 0});
    gameObject().SetActive(true);
    windows_.clear();
    for (Windows* w : gameObject().GetComponentsInChildren<Windows>()) windows_.push_back(w);
    roomId_ = id;
    if (GameRun* gp = GameRun::instance(engine())) player_ = gp->hands();
    // Room 0 at height 0 has its way back locked and hidden; a room with id 0 at another height
    // keeps its door.
    if (id == 0 && y == 0 && backwardDoor) {
        backwardDoor->Lock(true);
        backwardDoor->gameObject().SetActive(false);
    }
    for (auto& f : furnitureItems)
        if (f) f->AutoScale(*this);
}

void Room::ImportData(std::shared_ptr<RoomStatus> status) {
    if (!status) {
        for (auto& f : furnitureItems) {
            if (!f) {
                // An empty slot still gets a record, so that record i belongs to piece i when the
                // room is restored by position.
                thisStatus_->furniteStatuses.push_back(nullptr);
                continue;
            }
            f->Import(nullptr);
            thisStatus_->furniteStatuses.push_back(f->status());
        }
        for (auto& b : lightBulbs) {
            if (!b) continue;
            b->Init(nullptr);
            thisStatus_->lightBulbStatuses.push_back(b->thisStatus);
        }
        for (auto& s : lightSwitchers) {
            if (!s) continue;
            s->Init(nullptr);
            thisStatus_->lightSwitcherStatuses.push_back(s->thisStatus);
        }
        return;
    }
    thisStatus_ = std::move(status);
    // A template item taken before the save removes itself while it imports; the skew keeps the later
    // records on the pieces that remain.
    const auto& records = thisStatus_->furniteStatuses;
    // Say four pieces A, B, C, D have four records and B removes itself at i = 1. Three pieces
    // plus skew 0 is less than 4, so skew becomes 1; at i = 2 the index is 1, where C now stands,
    // and C gets its own record.
    std::size_t skew = 0;
    const std::size_t total = records.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t at = i - skew;
        if (at < furnitureItems.size())
            if (Furniture* f = furnitureItems[at].get()) f->Import(records[i]);
        if (furnitureItems.size() + skew < total) ++skew;
    }
    GameRun* gp = GameRun::instance(engine());
    auto pops = thisStatus_->popVIStatus;  // copied: taken items remove their own records below
    for (const auto& record : pops) {
        if (!record || !gp) continue;
        GameObject* made = gp->GetVisibleItem(record->itemType);
        VisibleItem* item = made ? made->GetComponent<VisibleItem>() : nullptr;
        if (!item) {
            if (made) engine().scene().Destroy(made);
            continue;
        }
        made->transform().SetParent(&transform(), true);
        if (record->interacted) {
            // Already taken: not placed, and its record goes.
            auto& list = thisStatus_->popVIStatus;
            list.erase(std::remove(list.begin(), list.end(), record), list.end());
            engine().scene().Destroy(made);
            continue;
        }
        item->SetRoom(*this);
        item->Import(record);
        item->AutoScale(*this);
        // Popped items join the list only after the loop above, because their records are kept
        // apart in popVIStatus and would upset its count of pieces.
        furnitureItems.push_back(item);
    }
    // A bulb or switch beyond the end of the saved list is initialised as in a new room.
    for (std::size_t i = 0; i < lightBulbs.size(); ++i)
        if (lightBulbs[i])
            lightBulbs[i]->Init(i < thisStatus_->lightBulbStatuses.size() ? thisStatus_->lightBulbStatuses[i]
                                                                          : nullptr);
    for (std::size_t i = 0; i < lightSwitchers.size(); ++i)
        if (lightSwitchers[i])
            lightSwitchers[i]->Init(i < thisStatus_->lightSwitcherStatuses.size()
                                        ? thisStatus_->lightSwitcherStatuses[i]
                                        : nullptr);
}

// `status` only tells a restored room from a new one. The records come from thisStatus_, so
// ImportData must have taken over the same status before.
void Room::ImportMonsDatas(std::shared_ptr<RoomStatus> status) {
    if (!status) {
        auto placed = placedMonsters;
        for (auto& m : placed) {
            if (!m) continue;
            m->Init(*this, nullptr);
            MonsterEnter(*m);
            AddMonsterRecord(m->status);
        }
        return;
    }
    if (thisStatus_->roomMonsterSpawned) roomMonsterGone_ = true;
    // The template's monsters go first, since the saved records below recreate those that still
    // belong here; keeping both would double them.
    for (auto& m : placedMonsters)
        if (m) engine().scene().Destroy(&m->gameObject());
    // Monsters that are also in placedMonsters were destroyed just above and must not be destroyed
    // twice.
    for (auto& m : monsters_)
        if (m && std::find(placedMonsters.begin(), placedMonsters.end(), m) == placedMonsters.end())
            engine().scene().Destroy(&m->gameObject());
    placedMonsters.clear();
    monsters_.clear();
    roomMonster_ = nullptr;
    GameRun* gp = GameRun::instance(engine());
    if (!gp) return;
    // Iterates over a copy, so the loop holds even if Init or MonsterEnter changes the room's
    // records.
    auto records = thisStatus_->monsterStatuses;
    for (const auto& record : records) {
        if (!record) continue;
        PrefabRef* tpl = gp->GetMonsterTemplate(record->monsterType);
        if (!tpl || !*tpl) continue;
        GameObject* made = engine().scene().Instantiate(tpl->prefab, &transform());
        MonsterBase* monster = made ? made->GetComponent<MonsterBase>() : nullptr;
        if (!monster) continue;
        monster->Init(*this, record);
        MonsterEnter(*monster);
    }
}

void Room::PutItems() {
    for (EPickable kind : def.hiddenItems) {
        // Gathered anew for each kind, because a piece that has just received an item may no
        // longer accept another. A kind that finds no taker is dropped.
        std::vector<Furniture*> candidates;
        for (auto& f : furnitureItems)
            if (f && f->CanPutItem()) candidates.push_back(f.get());
        if (candidates.empty()) continue;
        candidates[static_cast<std::size_t>(random().Range(0, static_cast<int>(candidates.size())))]->PutItem(
            kind);
    }
}

// Lists each kind once, in the order found. The room monster's type counts even before it has
// spawned, and so do spiders still inside tables.
std::vector<EMonster> Room::MonsterKinds() const {
    std::vector<EMonster> kinds;
    auto add = [&](EMonster k) {
        if (k != EMonster::None && std::find(kinds.begin(), kinds.end(), k) == kinds.end())
            kinds.push_back(k);
    };
    add(roomMonsterType());
    for (const auto& m : monsters())
        if (m) add(m->monsterType);
    for (const Table* t : gameObject().GetComponentsInChildren<Table>(true))
        if (t->spidersInside() > 0) add(EMonster::Spider);
    return kinds;
}

// The room object is switched on before its pieces are enabled. Monsters get no call here;
// PlayerEnter and PlayerBack wake them.
void Room::Enable() {
    gameObject().SetActive(true);
    for (auto& f : furnitureItems)
        if (f) f->Enable();
}

void Room::Disable() {
    for (auto& f : furnitureItems)
        if (f) f->Disable();
    // Copied, because a monster may leave monsters_ while it is being disabled. The room object
    // itself is switched off last, after everything in it has been told.
    auto monsters = monsters_;
    for (auto& m : monsters)
        if (m) m->Disable();
    gameObject().SetActive(false);
}

void Room::Start() {
    trapdoors_.clear();
    for (TrapDoor* t : gameObject().GetComponentsInChildren<TrapDoor>()) trapdoors_.push_back(t);
    // Until this is set, PlayerEnter and PlayerBack skip the rooms behind the trapdoors.
    trapdoorsCollected_ = true;
    // Only these two types are spawned at the start; for other types nothing is created here.
    if (roomMonsterType() == EMonster::RoomMonster_Figure || roomMonsterType() == EMonster::RoomMonster_Eyes)
        CreateRoomMonster();
    hasTV_ = false;
    const ComponentType* tv = engine().types().Find("TV");
    for (auto& f : furnitureItems) {
        Furniture* piece = f.get();
        // Compares the exact dynamic type with the one registered as "TV", so a class derived from
        // it would not count, and neither does anything when the name is not registered.
        if (piece && tv && tv->type == std::type_index(typeid(*piece))) {
            hasTV_ = true;
            break;
        }
    }
}

void Room::ApplyWindowVolumes() {
    if (windows_.empty()) return;
    // More windows make each one quieter: one gives 0.9, two give 0.6, three give 0.5, and the
    // volume stays above 0.3.
    const float volume = (1.f / static_cast<float>(windows_.size())) * 0.6f + 0.3f;
    for (auto& w : windows_)
        if (w) w->PlayerEnter(volume);
}

void Room::PlaceCamera() {
    for (Camera* cam : engine().scene().FindObjectsOfType<Camera>()) {
        if (!cam->isMain) continue;
        Vector3 p = transform().position();
        // Moves the view with its size so that the lower edge stays 5.4 below the room's centre: a
        // size of 5.4 puts the camera at the room's y, a size of 4.4 one unit lower.
        cam->transform().SetPosition({p.x, p.y - (5.4f - cam->orthographicSize), -10});
        return;
    }
}

// Only monsters whose goThroughDoor is 0 are woken. The list is copied, since waking one may
// change monsters_.
void Room::WakeMonsters() {
    auto monsters = monsters_;
    for (auto& m : monsters)
        if (m && m->monsterData.goThroughDoor == 0) m->WakeUp();
}

void Room::PlayerEnter() {
    GameRun* gp = GameRun::instance(engine());
    // Rooms 0 and 1 leave the music as it is. From room 2 on, the room's own track plays if its
    // clip is found, otherwise a random background tune, provided there are any.
    if (roomId_ >= 2 && gp && !gp->noInterAdPlease()) {
        if (BackgroundMusic* music = BackgroundMusic::instance(engine())) {
            AudioSystem* audio = engine().GetSystem<AudioSystem>();
            AudioClipPtr clip = (!def.roomMusic.empty() && audio) ? audio->GetClip(def.roomMusic) : nullptr;
            if (clip)
                music->PlayMusic(clip);
            else if (!music->bgClips.empty())
                music->PlayRandomBGMusic();
        }
    }
    // The flag is set before the event goes out, so a handler that leads back here does not fire
    // it again.
    if (!enteredBefore_) {
        enteredBefore_ = true;
        playerEnterEvt.Invoke();
    }
    if (trapdoorsCollected_)
        for (auto& t : trapdoors_)
            if (t && t->nextRoom()) t->nextRoom()->Enable();
    ApplyWindowVolumes();
    if (backwardDoor) backwardDoor->PlayerAppear();
    if (player_) player_->Appear(*this);
    PlaceCamera();
    WakeMonsters();
    if (gp) gp->RefreshPathGrid();
}

// Brings the player back the way they left: through the trapdoor remembered by PlayerGo2TrapDoor,
// or else through the exit door. The trapdoor is forgotten after use, so the next return goes by
// the door unless it is set again.
void Room::PlayerBack() {
    if (TrapDoor* t = trapDoorPlayerGone_.get()) {
        if (player_) t->PlayerGoBack(*player_);
        trapDoorPlayerGone_ = nullptr;
    } else {
        if (exitDoor && player_) exitDoor->PlayerGoBack(*player_);
        if (trapdoorsCollected_)
            for (auto& td : trapdoors_)
                if (td && td->nextRoom()) td->nextRoom()->Enable();
    }
    ApplyWindowVolumes();
    if (player_) player_->Appear(*this);
    PlaceCamera();
    WakeMonsters();
    if (GameRun* gp = GameRun::instance(engine())) gp->RefreshPathGrid();
}

void Room::ReadyFirt() {
    readyFirstEvt.Invoke();
}

// Returns the nearest usable piece on the player's proper side, or null. A negative distance rules
// a piece out. With distances 3, 1, 2 the first is chosen, the second replaces it and the third
// loses.
Furniture* Room::ScanItem(Furniture* lastItem, Furniture* lastInteractedItem) {
    tmp_Furnite_ = nullptr;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < furnitureItems.size(); ++i) {
        Furniture* f = furnitureItems[i].get();
        if (!f || !f->CanInteract()) continue;
        const float d = f->GetDistanceFromPlayer();
        if (d >= 0 && d < best && player_ && f->CheckSide(*player_)) {
            tmp_Furnite_ = f;
            best = d;
            continue;
        }
        if (!player_) continue;
        // A former item is reported out of range when it fails the test above, which includes
        // being no nearer than the best so far. If it is both last and last interacted, only the
        // first call is made.
        if (f == lastItem)
            player_->OutOfRangeLastItem();
        else if (f == lastInteractedItem)
            player_->OutOfRangeLastInteractedItem();
    }
    return tmp_Furnite_.get();
}

// Gives 1 at the lower edge of the floor and falls by 1 for every tiltValue units upwards, so
// tiltValue must not be zero. With the edge at -4, a tiltValue of 20 and the room at y 0, posY -2
// gives 0.9.
float Room::GetSpaceRatio(float posY) const {
    const GameData& data = DataOf(engine());
    return 1.f - (posY - transform().position().y - data.romRangeY.x) / def.tiltValue;
}

// The walkable width narrows with height: a range of -10 to 10 in a room at x 100 becomes 91 to
// 109 at a ratio of 0.9.
std::pair<float, float> Room::limitX(float posY) const {
    const GameData& data = DataOf(engine());
    const float r = GetSpaceRatio(posY);
    const float x = transform().position().x;
    return {x + data.romRangeX.x * r, x + data.romRangeX.y * r};
}

void Room::GoDark(bool dark) {
    if (dark) {
        // Remembers which bulbs were lit, so that GoDark(false) relights those and leaves alone
        // the ones that were already off.
        currentOnLightBulbs_.clear();
        for (auto& b : lightBulbs)
            if (b && b->isOn()) currentOnLightBulbs_.push_back(b);
    }
    for (auto& b : currentOnLightBulbs_)
        if (b) b->TurnTheLight(!dark, false);
}

void Room::PlayerGo2TrapDoor(TrapDoor& trapDoor) {
    trapDoorPlayerGone_ = &trapDoor;
}

// Safe to repeat: a monster already listed is not added a second time.
void Room::MonsterEnter(MonsterBase& monster) {
    for (auto& m : monsters_)
        if (m.get() == &monster) return;
    monsters_.push_back(&monster);
}

// Records are compared by pointer, so two monsters with equal data keep separate entries. A null
// record is ignored.
void Room::AddMonsterRecord(const std::shared_ptr<MonsterStatus>& record) {
    auto& list = thisStatus_->monsterStatuses;
    if (record && std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
}

void Room::RemoveMonsterRecord(const std::shared_ptr<MonsterStatus>& record) {
    std::erase(thisStatus_->monsterStatuses, record);
}

void Room::MonsterExit(MonsterBase& monster) {
    if (roomMonster_.get() == &monster) roomMonster_ = nullptr;
    EraseRef(monsters_, &monster);
    // The record leaves with the monster, otherwise a restored room would create it again here.
    RemoveMonsterRecord(monster.status);
}

// Takes the monster off the live list but, unlike MonsterExit and KillMonster, leaves its record
// in the status.
void Room::MonsterDie(MonsterBase& monster) {
    EraseRef(monsters_, &monster);
    if (roomMonster_.get() == &monster) roomMonster_ = nullptr;
}

void Room::KillMonster(MonsterBase& monster) {
    // Detached before Destroy, so that if the monster reports back from there, the room has
    // nothing left to remove.
    EraseRef(monsters_, &monster);
    if (roomMonster_.get() == &monster) roomMonster_ = nullptr;
    RemoveMonsterRecord(monster.status);
    monster.Destroy();
}

void Room::KillRoomMonsters() {
    if (monsters_.empty()) return;
    // Always takes the front instead of iterating, because Destroy may itself shorten monsters_
    // through MonsterDie or MonsterExit.
    while (!monsters_.empty()) {
        MonsterBase* first = monsters_.front().get();
        if (!first) {
            monsters_.erase(monsters_.begin());
            continue;
        }
        RemoveMonsterRecord(first->status);
        const std::size_t before = monsters_.size();
        first->Destroy();
        // A monster whose Destroy did not report back would loop for ever.
        if (monsters_.size() == before && !monsters_.empty() && monsters_.front().get() == first)
            monsters_.erase(monsters_.begin());
    }
    monsters_.clear();
    roomMonster_ = nullptr;
    roomMonsterGone_ = true;
}

void Room::CreateRoomMonster() {
    // A restored room that had spawned its monster gets it back from the saved records (LetsGo), and its
    // first activation comes before that: spawning here too would make two monsters and two records.
    if (roomMonster_ || thisStatus_->roomMonsterSpawned) return;
    GameRun* gp = GameRun::instance(engine());
    PrefabRef* tpl = gp ? gp->GetMonsterTemplate(roomMonsterType()) : nullptr;
    if (!tpl || !*tpl) return;
    GameObject* made = engine().scene().Instantiate(tpl->prefab);
    MonsterBase* monster = made ? made->GetComponent<MonsterBase>() : nullptr;
    if (!monster) {
        if (made) engine().scene().Destroy(made);
        return;
    }
    // Set before Init, so the guard at the top already stops a second spawn should Init lead back
    // here.
    roomMonster_ = monster;
    monster->Init(*this, nullptr);
    thisStatus_->roomMonsterSpawned = true;
    AddMonsterRecord(monster->status);
}

void Room::MonsterGoToOtherRoom(MonsterBase& monster, bool goNext, std::function<void()> finishedCallback) {
    GameRun* gp = GameRun::instance(engine());
    Room* target = gp ? gp->GetSpawnedRoom(*this, goNext) : nullptr;
    // Without a spawned neighbour on that side the monster stays, and finishedCallback is not
    // called.
    if (!target) return;
    // The route runs from behind this room's door to behind the facing door of the target, then to
    // its front: right door to left door going on, left to right going back.
    if (goNext)
        monster.ExitCurrentRoom(*target, rightDoorBehindAnchor(), target->leftDoorBehindAnchor(),
                                target->leftDoorFrontAnchor(), std::move(finishedCallback));
    else
        monster.ExitCurrentRoom(*target, leftDoorBehindAnchor(), target->rightDoorBehindAnchor(),
                                target->rightDoorFrontAnchor(), std::move(finishedCallback));
    monster.SetRoom(*target);
}

void Room::VisibleItemPopOutSomeWhere(VisibleItem& popItem) {
    furnitureItems.push_back(&popItem);
    popItem.AutoScale(*this);
    // Import comes before the record is read, in the same order ImportData uses for new furniture.
    popItem.Import(nullptr);
    thisStatus_->popVIStatus.push_back(popItem.thisStatus);
    if (SoundManager* sm = SoundManager::instance(engine()))
        sm->PlaySfx(DataOf(engine()).itemDrop, 0, 0.8f, false);
}

void Room::AVisibleItemHasRemoved(VisibleItem& item) {
    auto& pops = thisStatus_->popVIStatus;
    // An item that came with the room's template has no record in this list, so finding none is
    // normal.
    auto it = std::find(pops.begin(), pops.end(), item.thisStatus);
    if (it != pops.end()) pops.erase(it);
    // The cast makes both arguments agree on Furniture as the list's element type.
    EraseRef(furnitureItems, static_cast<Furniture*>(&item));
    engine().scene().Destroy(&item.gameObject());
}

// One count is a Flash(true) and a Flash(false) with a wait after each. Each wait lasts at least
// half of kMinGap, so a round cannot be shorter than kMinGap however small the durations are. The
// waits count game time frame by frame.
Task Room::lightFlashing(int count, float duration1, float duration2) {
    while (count > 0) {
        --count;
        for (auto& b : lightBulbs)
            if (b) b->Flash(true);
        // Never faster than three flickers a second.
        for (float t = std::max(random().Range(duration1, duration2), flash::kMinGap * 0.5f); t > 0;
             t -= time().deltaTime())
            co_await NextFrame{};
        for (auto& b : lightBulbs)
            if (b) b->Flash(false);
        // Never faster than three flickers a second.
        for (float t = std::max(random().Range(duration1, duration2), flash::kMinGap * 0.5f); t > 0;
             t -= time().deltaTime())
            co_await NextFrame{};
    }
    for (auto& b : lightBulbs)
        if (b) b->Refresh();
}

void Room::LightFlashing(int count, float duration1, float duration2) {
    StartSequence(lightFlashing(count, duration1, duration2), "lightFlashing");
}

void Room::DestroyLight(float, float oldPosX, float posX) {
    for (auto& b : lightBulbs)
        if (b) b->Ruin(oldPosX, posX);
}

void Room::UnlockDoor() {
    if (exitDoor) exitDoor->Unlock();
}

// Unlocks the exit once every lock part has been used. A missing part or one without a status
// keeps it locked, while a room with no lock parts unlocks at once.
void Room::CheckUnlockSystem() {
    for (auto& part : lockParts) {
        auto s = part ? part->status() : nullptr;
        if (!s || !s->interacted) return;
    }
    if (exitDoor) exitDoor->Unlock();
}

void Room::ElevatorReady() {
    if (exitDoor) exitDoor->Unlock();
}

// Undoes the Enable that PlayerEnter and PlayerBack give the rooms behind the trapdoors.
void Room::DisableConnectTrapRooms() {
    for (auto& t : trapdoors_)
        if (t && t->nextRoom()) t->nextRoom()->Disable();
}

void Room::PlayTerrorSound() {
    // Plays once per room object; the flag is set even when there is no sound manager.
    if (terrorSoundPlayed_) return;
    terrorSoundPlayed_ = true;
    if (SoundManager* sm = SoundManager::instance(engine()))
        sm->PlaySfx(DataOf(engine()).terror, 0, 0.8f, false);
    // The fright comes from the side the player is looking towards.
    if (player_) player_->GetScared(player_->lookDir().x, 0.1f, true);
}

}  // namespace sh
