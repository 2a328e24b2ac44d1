#pragma once
// What the bot makes of the ceiling monster from what a player sees of it: where it landed (or is falling
// to), how soon it can run at the earliest, and where the exit door and the nearest wardrobe are. A careful
// player knows its habits: it falls for about a second and stands a second or more before it runs, slower
// than the player; within its reach (depth counting four times) it leaps.
#include <optional>

namespace sh {

struct DropperSight {
    float me = 0;              // the bot's x, world units
    float monster = 0;         // the monster's x: where it stands, or where it lands while it falls
    float reach = 0;           // how far it is from the bot, depth counted four times
    bool running = false;      // it runs after the bot (or leaps) already
    float untilItRuns = 0;     // while it falls or stands: seconds until it may run at the earliest
    float frozenFor = 0;       // seconds the bot cannot move yet (a fright, the landing to come)
    float door = 0;            // the exit door's x
    std::optional<float> wardrobe;  // the nearest wardrobe's x, if the room has one
};

enum class DropperMove {
    ForTheDoor,    // out of its way through the exit door
    IntoWardrobe,  // hide until it has climbed back up
};

// The way out of its reach: the exit door when the bot gets through it (or far enough ahead, the faster)
// before it can leap, else the wardrobe when the bot gets in first, else whichever keeps it the farther.
DropperMove ChooseAgainstTheDropper(const DropperSight& sight);

// How near (in width) it comes to the bot, once it runs, while the bot walks to `target` and spends
// `enterSeconds` there getting in (out of reach after that); a large number when it never runs in time.
float NearestItComes(const DropperSight& sight, float target, float enterSeconds);

// Its habits, as a careful player knows them.
namespace dropper {
constexpr float kPlayerSpeed = 3.5f;  // the bot's walk, world units a second
constexpr float kItsSpeed = 3.0f;     // its run
constexpr float kItsReach = 1.6f;     // its leap
constexpr float kFallSeconds = 1.0f;  // from the ceiling to the floor
constexpr float kStandsAtLeast = 1.0f;
constexpr float kLandingFright = 0.35f;  // the landing makes the bot start; it stands that long
constexpr float kIntoWardrobe = 0.6f;    // from its front to hidden
constexpr float kIntoDoor = 0.6f;        // from the door's front to the next room
constexpr float kMargin = 0.6f;          // room to spare beyond its reach, world units
}  // namespace dropper

}  // namespace sh
