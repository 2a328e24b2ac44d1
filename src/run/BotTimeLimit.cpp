/*
 * Gives the bot a limit on real time and words for what it is doing when that limit ends the run.
 * OutOfTime tests the steady clock against runStart; past the limit it releases the keys, writes
 * the report with the help of Doing, and sets the exit code and the flags that stop the frame
 * loop.
 */
#include <chrono>
#include <cstdio>
#include <string>

#include "run/Bot.h"
#include "run/StateQuery.h"

namespace sh {

// A set `doing` text wins over the task list. Otherwise taskIndex 0 of three tasks reads "(task 1
// of 3)", and an index past the end gets its own phrase.
std::string Bot::Doing() const {
    if (doing) return doing;
    if (taskIndex >= tasks.size()) return "looking for something left to do in the room";
    const Task& t = tasks[taskIndex];
    const std::string of =
        " (task " + std::to_string(taskIndex + 1) + " of " + std::to_string(tasks.size()) + ")";
    switch (t.goal) {
        case Goal::Use:
            return "searching " + t.piece + of;
        case Goal::ExitDoor:
            return "going out by " + t.piece + of;
        case Goal::TrapDoor:
            return "going down " + t.piece + of;
        case Goal::BackDoor:
            return "going back out of the trap room" + of;
    }
    return "";
}

bool Bot::OutOfTime(Engine& engine, const GameState& s) {
    if (opts.wallSeconds <= 0) return false;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    if (wall <= opts.wallSeconds) return false;
    Keys(engine, false, false, false, false);
    // Worked out before roomKey is cleared below, because the report and the printed line both
    // need it.
    const std::string where = !s.ready ? "before play" : roomKey.empty() ? "between rooms" : roomKey;
    rep.outOfTime = "seed " + std::to_string(opts.seed) + " " + where + " after " +
                    std::to_string(static_cast<long long>(opts.wallSeconds)) + " s: " + Doing();
    Say("OUT OF TIME");
    EndRoomLine(s);
    roomKey.clear();
    std::printf("seed %llu out of time (%.0f s of wall clock) in %s, %s\n",
                static_cast<unsigned long long>(opts.seed), opts.wallSeconds, where.c_str(), Doing().c_str());
    std::fflush(stdout);
    exitCode = 1;
    done = finished = true;
    return true;
}

}  // namespace sh
