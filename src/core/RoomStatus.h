#pragma once
// Saved state of one room of the run: which template it is, and the records of everything in it. The room's
// objects hold these very records and change them in place.
#include <cereal/types/memory.hpp>
#include <cereal/types/vector.hpp>
#include <memory>
#include <vector>

#include "core/FurniteStatus.h"
#include "core/LightBulbStatus.h"
#include "core/LightSwitcherStatus.h"
#include "core/MonsterStatus.h"
#include "core/VisibleItemStatus.h"

namespace sh {

class RoomStatus {
public:
    // Index of the room's group in the run's groups (the trap group for a trap room).
    int groupId = 0;
    // Index of the room's template inside its group; not the run position.
    int roomId = 0;
    bool roomMonsterSpawned = false;
    // One entry per furniture piece, in the room's furniture order; null for a piece without state. Entries
    // are FurniteStatus or any derived record.
    std::vector<std::shared_ptr<FurniteStatus>> furniteStatuses;
    // Items that came loose in the room during play and are still there.
    std::vector<std::shared_ptr<VisibleItemStatus>> popVIStatus;
    std::vector<std::shared_ptr<MonsterStatus>> monsterStatuses;
    std::vector<std::shared_ptr<LightBulbStatus>> lightBulbStatuses;
    std::vector<std::shared_ptr<LightSwitcherStatus>> lightSwitcherStatuses;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(groupId, roomId, roomMonsterSpawned, furniteStatuses, popVIStatus, monsterStatuses,
           lightBulbStatuses, lightSwitcherStatuses);
    }
};

}  // namespace sh
