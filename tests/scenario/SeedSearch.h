#pragma once
// Finds a seed by what a test needs of its run rather than by a fixed number, so that a change in what the
// start-up draws from the dice does not quietly move the case away.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "rooms/Door.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

// Builds the run's groups up to room `id`, as walking there would; the room, or null past the run's end.
inline Room* BuildUpTo(GamePlay& gp, int id) {
    for (int r = 0; r < id && !gp.GetRoom(id); ++r)
        if (!gp.CheckNextRoomSpawned(r)) return nullptr;
    return gp.GetRoom(id);
}

// The first room of the run, up to `last`, whose exit door is locked (building the groups on the way), or -1.
inline int FirstLockedDoorRoom(GamePlay& gp, int last = 12) {
    for (int id = 0; id <= last; ++id)
        if (Room* r = BuildUpTo(gp, id); r && r->exitDoor && r->exitDoor->locked()) return id;
    return -1;
}

// The first `count` seeds up to 64 whose run, just after play is pressed, satisfies `wanted`; each seed is
// tried in a game of its own, which `wanted` may walk on at will. Fails the test naming `what` when fewer fit.
inline std::vector<std::uint64_t> SeedsWhere(const std::function<bool(GamePlay&)>& wanted, std::size_t count,
                                             const char* what) {
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= 64 && seeds.size() < count; ++seed) {
        GameHarness game(seed);
        if (!game.startError().empty()) continue;
        game.Frames(2);
        game.TapPlay();
        GamePlay* gp = GamePlay::instance(*game);
        if (gp && wanted(*gp)) seeds.push_back(seed);
    }
    if (seeds.size() < count)
        ADD_FAILURE() << "only " << seeds.size() << " of " << count << " seeds up to 64 give a run where " << what;
    return seeds;
}

// The first such seed (1 when none fits, the test failed).
inline std::uint64_t FirstSeedWhere(const std::function<bool(GamePlay&)>& wanted, const char* what) {
    const std::vector<std::uint64_t> seeds = SeedsWhere(wanted, 1, what);
    return seeds.empty() ? 1 : seeds.front();
}

// A run whose first room holds no monster of its own, for the tests that set one loose there themselves.
inline std::uint64_t QuietFirstRoom() {
    static const std::uint64_t seed = FirstSeedWhere(
        [](GamePlay& gp) {
            Room* r = gp.GetRoom(0);
            return r && r->roomMonsterType() == EMonster::None;
        },
        "the first room holds no monster");
    return seed;
}

}  // namespace sh::test
