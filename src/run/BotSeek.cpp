#include "run/Bot.h"

#include <string>

#include "run/StateQuery.h"

namespace sh {

namespace {
// The seeker follows one door at most: lose it there and it is gone once it has arrived. Its screams
// come every few seconds, so a short silence does not yet mean it gave up.
constexpr double kAfterSeek = 3.5;
// Its footsteps are not its own alone: a walker in the next room sounds the same. They tell that the chase
// goes on only so long after it last screamed or showed itself - longer than its quiet walk through a door.
constexpr double kStepsOutlastItsScream = 8;
// Waiting by a door longer than this for it to come through, the bot takes it that it will not.
constexpr double kLongestDoorWait = 20;
// A flight that has not reached another room for this long gets nowhere: the bot gives it up and plays on.
constexpr double kLongestFlightInARoom = 30;

bool ExitDoorOpens(const GameState& full) {
    for (const auto& p : full.pieces)
        if (p.kind == "door") return !p.locked;
    return false;
}
}  // namespace

bool Bot::Flee(Engine& engine, const GameState& s) {
    bool seen = false, screamed = false, steps = false, listener = false;
    for (const auto& m : s.monsters) {
        seen = seen || m.kind == "RoomMonster_Seek";
        listener = listener || m.kind == "RoomMonster_Figure";
    }
    // Its scream and its rising are its own; its heavy footsteps are the listener's as well, so they only
    // tell that a chase already under way goes on, and with the listener about not even that.
    for (const auto& sound : s.sounds) {
        screamed = screamed || sound.rfind("seekScream", 0) == 0 || sound == "seekAppear";
        steps = steps || sound.rfind("seekStep", 0) == 0;
    }
    if (seen || screamed) seekSureAt = lastFrameTime;
    const bool itsSteps = fleeing && !listener && steps && lastFrameTime - seekSureAt < kStepsOutlastItsScream;
    if (seen || screamed || itsSteps) seekAt = lastFrameTime;
    if (!flightGivenUpIn.empty() && roomKey != flightGivenUpIn) flightGivenUpIn.clear();
    auto endFlight = [&](const char* what) {
        fleeing = doubledBack = false;
        ranOnFrom.clear();
        Say(what);
        Plan(QueryState(engine, true));
        return false;
    };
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
    if (lastFrameTime - seekAt >= kAfterSeek) {
        if (!fleeing) return false;
        // Run on past a room, the bot has left it unsearched: back to it, now the seeker is gone.
        const bool ranPast = !ranOnFrom.empty() && roomKey != ranOnFrom && roomKey != fleeFrom;
        endFlight("lost the seeker");
        if (ranPast) run(Goal::BackDoor, "went back to the room it ran through");
        return false;
    }
    if (fleeing && roomKey != flightRoom) {
        flightRoom = roomKey;
        flightRoomSince = lastFrameTime;
    }
    if (fleeing && lastFrameTime - flightRoomSince >= kLongestFlightInARoom) {
        // Going nowhere: not a door it can take, or a seeker heard that never comes. Give the room back to
        // the plan (and the stuck clock with it); the flight is not taken up again in this room.
        flightGivenUpIn = roomKey;
        return endFlight("gave up running from the seeker");
    }
    if (!fleeing) {
        if (roomKey == flightGivenUpIn) return false;
        // Heard from the room it is held up in, and not seen: no chase.
        if (!seen && roomKey != seekHeldUpIn && !seekHeldUpIn.empty()) return false;
        seekHeldUpIn.clear();
        doorWaitSince = -100;
        fleeing = true;
        fleeFrom = flightRoom = roomKey;
        flightRoomSince = lastFrameTime;
        // Away from where it rises, out of a trap room the way in.
        run(s.inTrapRoom ? Goal::BackDoor : Goal::ExitDoor, "ran from the seeker");
    } else if (roomKey != fleeFrom && !doubledBack && ranOnFrom.empty()) {
        // Through the door. It follows through one door only: where the next door opens, on through it at
        // once, and it loses us when it arrives.
        if (!s.inTrapRoom && ExitDoorOpens(QueryState(engine, true))) {
            ranOnFrom = roomKey;
            run(Goal::ExitDoor, "ran on through the next door");
        } else if (!seen) {
            // Before a locked door: wait by the one we came in until the seeker comes out after us, then back
            // the way we came - for a while: a seeker still heard that never comes through is held up where
            // it is.
            if (doorWaitSince < 0) doorWaitSince = lastFrameTime;
            if (lastFrameTime - doorWaitSince < kLongestDoorWait) {
                Keys(engine, false, false, false, false);
                return true;
            }
            seekAt = -100;
            seekHeldUpIn = fleeFrom;
            return endFlight("the seeker did not follow");
        } else {
            doubledBack = true;
            run(Goal::BackDoor, "doubled back");
        }
    } else if (!ranOnFrom.empty() && roomKey != ranOnFrom && roomKey != fleeFrom) {
        // Two doors on: wait for it to give up, and on again should it still come after us.
        if (!seen) {
            Keys(engine, false, false, false, false);
            return true;
        }
        ranOnFrom = roomKey;
        run(Goal::ExitDoor, "ran on again");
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
