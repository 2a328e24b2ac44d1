#include "run/Bot.h"

#include <string>

#include "run/StateQuery.h"

namespace sh {

namespace {
// The seeker follows one door at most: lose it there and it is gone once it has arrived. Its screams
// come every few seconds, so a short silence does not yet mean it gave up.
constexpr double kAfterSeek = 3.5;
// Waiting by a door longer than this for it to come through, the bot takes it that it will not.
constexpr double kLongestDoorWait = 20;
}  // namespace

bool Bot::Flee(Engine& engine, const GameState& s) {
    bool seen = false, heard = false, listener = false;
    for (const auto& m : s.monsters) {
        seen = seen || m.kind == "RoomMonster_Seek";
        listener = listener || m.kind == "RoomMonster_Figure";
    }
    // Its scream and its rising are its own; its heavy footsteps are the listener's as well, so they only
    // tell that a chase already under way goes on, and with the listener about not even that.
    for (const auto& sound : s.sounds)
        if (sound.rfind("seekScream", 0) == 0 || sound == "seekAppear" ||
            (fleeing && !listener && sound.rfind("seekStep", 0) == 0))
            heard = true;
    if (seen || heard) seekAt = lastFrameTime;
    if (lastFrameTime - seekAt >= kAfterSeek) {
        if (!fleeing) return false;
        fleeing = doubledBack = false;
        Say("lost the seeker");
        Plan(QueryState(engine, true));
        return false;
    }
    auto run = [&](Goal goal, const char* what) {
        const GameState full = QueryState(engine, true);
        tasks.clear();
        for (const auto& p : full.pieces)
            if ((goal == Goal::ExitDoor && p.kind == "door") ||
                (goal == Goal::BackDoor && p.kind == "backdoor"))
                tasks.push_back({goal, p.name, p.position});
        if (tasks.empty()) tasks.push_back({Goal::BackDoor, "", s.playerPosition});
        taskIndex = 0;
        phase = phaseFrames = presses = stillFrames = 0;
        Say(what);
    };
    if (!fleeing) {
        // Heard from the room it is held up in, and not seen: no chase.
        if (!seen && roomKey != seekHeldUpIn && !seekHeldUpIn.empty()) return false;
        seekHeldUpIn.clear();
        doorWaitSince = -100;
        fleeing = true;
        fleeFrom = roomKey;
        // Away from where it rises, out of a trap room the way in.
        run(s.inTrapRoom ? Goal::BackDoor : Goal::ExitDoor, "ran from the seeker");
    } else if (roomKey != fleeFrom && !doubledBack) {
        // Through the door: wait by it until the seeker comes out after us, then back the way we came -
        // for a while: a seeker still heard that never comes through is held up where it is.
        if (!seen) {
            if (doorWaitSince < 0) doorWaitSince = lastFrameTime;
            if (lastFrameTime - doorWaitSince < kLongestDoorWait) {
                Keys(engine, false, false, false, false);
                return true;
            }
            fleeing = false;
            seekAt = -100;
            seekHeldUpIn = fleeFrom;
            Say("the seeker did not follow");
            Plan(QueryState(engine, true));
            return false;
        }
        doubledBack = true;
        run(Goal::BackDoor, "doubled back");
    } else if (doubledBack && roomKey == fleeFrom) {
        // Back where it rose: wait for it to give up, unless it is still here.
        if (!seen) {
            Keys(engine, false, false, false, false);
            return true;
        }
        doubledBack = false;
        run(Goal::ExitDoor, "ran from the seeker again");
    }
    Step(engine, s);
    return true;
}

}  // namespace sh
