// A save killed half way (power cut, the system killing the app) must leave a readable record behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/CoreFixture.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "platform/Log.h"

namespace sh {
namespace {

// About a megabyte, so a kill lands inside the write more often than between writes.
GameStatus LargeRun(int stamp) {
    GameStatus run;
    run.coinCollected = stamp;
    for (int r = 0; r < 400; ++r) {
        auto room = std::make_shared<RoomStatus>();
        room->roomId = r;
        for (int f = 0; f < 60; ++f) {
            auto door = std::make_shared<DoorStatus>();
            door->items = {EPickable::Key, EPickable::Coin, EPickable::Coin};
            room->furniteStatuses.push_back(door);
        }
        run.roomStatuses.push_back(room);
    }
    return run;
}

class InterruptedSaveTest : public test::CoreTest {};

TEST_F(InterruptedSaveTest, KilledWriterLeavesThePreviousTreeReadable) {
    Log log;
    log.SetEcho(false);
    RecordStore store{folder.path, &log, nullptr};
    ASSERT_TRUE(SaveLoadSystem::Save(store, LargeRun(0), "gamestatus"));

    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            GameStatus run = LargeRun(1);
            for (int i = 1;; ++i) {
                run.coinCollected = i;
                SaveLoadSystem::Save(store, run, "gamestatus");
                char done = 1;
                if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        // Let a few saves complete, then kill at a different point of the next one each round.
        char done;
        for (int seen = 0; seen < 2; ++seen) ASSERT_EQ(::read(ready[0], &done, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(150 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto r = SaveLoadSystem::Load<GameStatus>(store, "gamestatus");
        ASSERT_EQ(r.status, LoadStatus::Loaded) << "round " << round << ": " << FormatDataErrors(r.errors);
        EXPECT_FALSE(r.fromBackup) << "round " << round;
        EXPECT_EQ(r.record->roomStatuses.size(), 400u);
        EXPECT_GE(r.record->coinCollected, 2) << "round " << round;
    }
}

}  // namespace
}  // namespace sh
