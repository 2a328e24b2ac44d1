#pragma once
// Stepping out from under spiders' leaps. A spider takes its aim where the character will be a fifth of a
// second on - its feet plus its walking velocity (what the keys ask for, a wall or no wall) times 0.2 -
// crouches a moment and lands about half a second after the aim; it bites if the character's body box lies
// within half a unit of the landing point. A plan is a way to walk now and, maybe, another from a set
// moment on (reversing as one crouches, say); the planner tries them all against every leap to come and
// takes the one that stays farthest from the landings, keeping the plan it had while that one holds.
#include <vector>

#include "platform/Math.h"

namespace sh {

// The keys held: each of x and y is -1, 0 or +1 (+x right, +y into the room).
struct DodgeKeys {
    int x = 0, y = 0;
    bool operator==(const DodgeKeys&) const = default;
};

// The character as it walks: its feet, its body box (centred across, rising from the feet), how fast it
// walks across (in depth half as fast, a diagonal at the same speed as a straight line) and where its feet
// may go.
struct DodgeBody {
    Vector2 feet;
    Vector2 size{0.8f, 0.5f};
    float speed = 3.5f;
    float left = -100, right = 100, front = -100, back = 100;
    // Game seconds before keys pressed now move the character (it stands up from a stagger, say).
    double busyFor = 0;
};

// One leap to come. Its aim is either taken (`aimed`, at `aim`) or taken at `aimAt` from where the
// character will be then, if it is within `reach` of `from` (a spider that missed leaps again from where
// it landed only when the character is still near).
struct DodgeLeap {
    bool aimed = false;
    Vector2 aim;
    double aimAt = 0;
    Vector2 from;
    float reach = 1e9f;
    double landFrom = 0, landTo = 0;  // game seconds its landing may fall between
};

struct DodgePlan {
    DodgeKeys first;
    double switchAt = 1e9;  // game seconds: `then` is held from here on
    DodgeKeys then;
    bool valid = false;
    float clearance = 0;  // the nearest the body comes to any landing (0: a bite)
    float spare = 0;      // the same for the leaps that may come (spiders near that have not crouched)
};

// The distance from `point` to the body box standing with its feet at `feet`.
float BodyClearance(Vector2 point, Vector2 feet, Vector2 size);

// What the keys make of the walk: the velocity.
Vector2 WalkVelocity(DodgeKeys keys, float speed);

// Where the feet are at `t` (game seconds) walking by `plan` from `now`, with `held` the keys held up to
// now; and the velocity the keys ask for then.
Vector2 FeetAt(const DodgeBody& body, DodgeKeys held, const DodgePlan& plan, double now, double t);
DodgeKeys KeysAt(DodgeKeys held, const DodgePlan& plan, double now, double t);

// The nearest the body comes to the leaps' landings on `plan`, at most `enough` (0 is a bite).
float PlanClearance(const DodgeBody& body, DodgeKeys held, const DodgePlan& plan, double now,
                    const std::vector<DodgeLeap>& leaps, float enough);

// Clearance at which a plan is safe enough: beyond the bite's half unit, with room for the frame.
inline constexpr float kDodgeBite = 0.5f, kDodgeEnough = 0.75f;

// The best plan against `leaps`: the most clearance; among plans clear enough, `kept` if it is one, else
// the one that leaves the most clearance from `mayLeap` (leaps that may come: spiders near that may crouch
// any moment), then room on both sides across, then ends farthest along `goalDir` across (+1, -1, or 0 for
// none), then the fewest changes.
DodgePlan PlanDodge(const DodgeBody& body, DodgeKeys held, double now, const std::vector<DodgeLeap>& leaps,
                    const std::vector<DodgeLeap>& mayLeap, const DodgePlan* kept, int goalDir);

}  // namespace sh
