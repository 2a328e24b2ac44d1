// The system may kill the game at any moment: while it saves, and while it puts a run back from the backup.
// After every kill the next start must find the run as it was before that save or as that save left it.
// STILLHOUSE_KILL_ROUNDS sets the number of kills (200 by default).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/CoreFixture.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace sh {
namespace {

// Some tens of kilobytes: several write calls per save, so kills land inside writes as well as between.
GameStatus RunStamped(int stamp) {
    GameStatus run;
    run.coinCollected = stamp;
    for (int r = 0; r < 40; ++r) {
        auto room = std::make_shared<RoomStatus>();
        room->roomId = r;
        for (int f = 0; f < 25; ++f) {
            auto door = std::make_shared<DoorStatus>();
            door->items = {EPickable::Key, EPickable::Coin};
            room->furniteStatuses.push_back(door);
        }
        run.roomStatuses.push_back(room);
    }
    return run;
}

int Rounds() {
    const char* env = std::getenv("STILLHOUSE_KILL_ROUNDS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

// Runs `work` in a child process that reports each finished step (an int) through a pipe, kills it with
// SIGKILL once it has reported `waitFor` steps and a random pause has passed, and returns the last step
// it reported (or `none`).
template <class Work>
int KillDuring(Work work, int waitFor, int pauseMicros, int none) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return none;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        work([&](int step) {
            if (::write(pipeFds[1], &step, sizeof step) != sizeof step) ::_exit(1);
        });
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int last = none, seen = 0, step = 0;
    while (seen < waitFor && ::read(pipeFds[0], &step, sizeof step) == sizeof step) last = step, ++seen;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipeFds[0], &step, sizeof step) == sizeof step) last = step;
    ::close(pipeFds[0]);
    return last;
}

class KilledSaveTest : public test::CoreTest {};

TEST_F(KilledSaveTest, EveryKillLeavesThePreviousOrTheNewRecord) {
    Log log;
    log.SetEcho(false);
    RecordStore store{folder.path, &log, nullptr};
    const std::string path = SaveLoadSystem::PathOf(folder.path, "gamestatus");
    ASSERT_TRUE(SaveLoadSystem::Save(store, RunStamped(0), "gamestatus"));
    ASSERT_TRUE(SaveLoadSystem::Save(store, RunStamped(1), "gamestatus"));
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> pause(0, 3000);
    int last = 1, recoveries = 0;

    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        if (round % 4 == 3) {
            // Damage the main file, then kill the start that puts the backup back.
            auto backup =
                SaveLoadSystem::Decode<GameStatus>(Files::ReadAll(path + ".bak").value_or(""), "bak");
            ASSERT_TRUE(backup) << "round " << round << ": " << FormatDataErrors(backup.errors);
            std::string bytes = *Files::ReadAll(path);
            bytes[bytes.size() / 2] ^= 0x21;
            ASSERT_TRUE(Files::WriteAtomic(path, bytes));
            KillDuring(
                [&](auto report) {
                    report(0);
                    SaveLoadSystem::Load<GameStatus>(store, "gamestatus");
                    report(1);
                },
                1, pause(rng) / 3, -1);
            auto r = SaveLoadSystem::Load<GameStatus>(store, "gamestatus");
            ASSERT_EQ(r.status, LoadStatus::Loaded)
                << "round " << round << ": " << FormatDataErrors(r.errors);
            ASSERT_EQ(r.record->coinCollected, backup.record->coinCollected) << "round " << round;
            last = r.record->coinCollected;
            ++recoveries;
            continue;
        }
        const int from = last;
        int done = KillDuring(
            [&](auto report) {
                GameStatus run = RunStamped(from);
                for (int stamp = from + 1;; ++stamp) {
                    run.coinCollected = stamp;
                    if (SaveLoadSystem::Save(store, run, "gamestatus")) report(stamp);
                }
            },
            1, pause(rng), from);
        auto r = SaveLoadSystem::Load<GameStatus>(store, "gamestatus");
        ASSERT_EQ(r.status, LoadStatus::Loaded) << "round " << round << ": " << FormatDataErrors(r.errors);
        const int found = r.record->coinCollected;
        ASSERT_TRUE(found == done || found == done + 1) << "round " << round << ": found the run of save "
                                                        << found << ", the last finished save was " << done;
        last = found;
    }
    std::printf("%d kills (%d during a recovery from the backup), the last run saved was %d\n", rounds,
                recoveries, last);
}

}  // namespace
}  // namespace sh
