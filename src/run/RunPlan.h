#pragma once
// The run's plan read from the level data: its groups, the rooms they hold and what opens each exit door, and
// the check that whatever opens a locked door can be found before it.
#include <string>
#include <vector>

namespace sh {

class PrefabLibrary;

struct RunPlanReport {
    std::vector<std::string> plan;    // one line per group, then one per room, for --verbose
    std::vector<std::string> errors;  // "file: path: what is wrong", naming the group and the room
};

// An exit door's key or painting counts as found before the door when it lies in the same room (hidden in its
// pieces or in plain sight), or was left over by the group before: the rooms of a group come in a random
// order, so another room of the same group may come after. Keys and lockpicks are used up by wooden doors,
// paintings by their plates. A steel door needs a lever, plates, or an elevator panel that something calls.
// A room may also not hide more items than its pieces hold (the rest would be lost).
RunPlanReport CheckRunPlan(const PrefabLibrary& library, const std::string& gameRoot);

}  // namespace sh
