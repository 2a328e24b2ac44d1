#pragma once
// The saved run: every room's record in run order, the trap rooms, the player and the run's counters.
// Stored whole under "gamestatus".
#include <cereal/types/memory.hpp>
#include <cereal/types/vector.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "core/PlayerStatus.h"
#include "core/RoomStatus.h"

namespace sh {

class GameStatus {
public:
    static constexpr std::string_view kRecordName = "GameStatus";

    // Index = run position.
    std::vector<std::shared_ptr<RoomStatus>> roomStatuses;
    // Index = trap-room number.
    std::vector<std::shared_ptr<RoomStatus>> trapRoomStatuses;
    // Never null in a tree built here, so the player can import it without a check.
    std::shared_ptr<PlayerStatus> playerStatus = std::make_shared<PlayerStatus>();
    bool boosterUIOpened = false;
    int coinCollected = 0;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(roomStatuses, trapRoomStatuses, playerStatus, boosterUIOpened, coinCollected);
    }
};

}  // namespace sh
