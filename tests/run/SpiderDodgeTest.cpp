// The bot's plan against spiders' leaps, played frame by frame on a small floor against leaps that follow
// the spiders' rule: the aim is the character's feet plus its walking velocity times 0.2, taken as the
// spider crouches; the crouch lasts 0.1 to 0.15 s and the flight twenty frames; the landing bites a body
// box within half a unit. The character walks as the game moves it: keys take hold a frame later, two from
// standing, and the floor's edges stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/SpiderDodge.h"

namespace sh::test {
namespace {

constexpr double kDt = 1.0 / 60;

TEST(SpiderDodge, TheBodyIsBittenWithinHalfAUnitOfItsBox) {
    struct Case {
        const char* name;
        Vector2 landing;  // relative to the feet
        bool bites;
    };
    // The box is 0.8 wide and rises 0.5 from the feet: across, a landing bites within 0.9 of the feet;
    // in depth, from 0.5 in front of them to 1.0 behind.
    const Case cases[] = {
        {"on the feet", {0, 0}, true},        {"0.85 to the side", {0.85f, 0}, true},
        {"0.95 to the side", {-0.95f, 0}, false}, {"0.45 in front", {0, -0.45f}, true},
        {"0.55 in front", {0, -0.55f}, false},    {"0.95 behind", {0, 0.95f}, true},
        {"1.05 behind", {0, 1.05f}, false},       {"off a corner", {0.75f, -0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 feet{3, -4};
        EXPECT_EQ(BodyClearance(feet + c.landing, feet, {0.8f, 0.5f}) < kDodgeBite, c.bites);
    }
}

// One spider's leap: when it crouches and how long; a leap again after a miss is known ahead (it comes
// half a second after the landing).
struct Crouch {
    double at;
    double seconds;
    bool foreseen = false;
};

struct Outcome {
    int bites = 0;
    float nearest = 1e9f;  // the least clearance at a landing
    int changes = 0;       // how often the keys changed while leaps were on their way
};

// The floor 0..10 across, -5.4..-2.3 in depth; the character starts at `from` holding `walk`, and from the
// first crouch on walks by the plan (or keeps its keys, with `plan` false).
Outcome Play(Vector2 from, DodgeKeys walk, const std::vector<Crouch>& crouches, bool plan = true) {
    DodgeBody body;
    body.feet = from;
    body.left = 0;
    body.right = 10;
    body.front = -5.4f;
    body.back = -2.3f;
    DodgeKeys held = walk;
    Vector2 velocity = WalkVelocity(walk, body.speed);
    int starting = 0;
    struct Flight {
        Vector2 aim;
        double seenAt, landsAt;
        bool done = false;
    };
    std::vector<Flight> flights;
    std::vector<bool> crouched(crouches.size(), false);
    DodgePlan kept;
    Outcome out;
    for (int frame = 0; frame < 150; ++frame) {
        const double now = frame * kDt;
        // The spiders' part of the frame: crouches take their aim; landings bite or miss.
        for (std::size_t i = 0; i < crouches.size(); ++i)
            if (!crouched[i] && now >= crouches[i].at - 1e-9) {
                crouched[i] = true;
                const double crouch = std::ceil(crouches[i].seconds / kDt - 1e-6) * kDt;
                flights.push_back({body.feet + velocity * 0.2f, now + kDt, now + crouch + 21 * kDt});
            }
        for (Flight& f : flights)
            if (!f.done && now >= f.landsAt - 1e-9) {
                f.done = true;
                const float c = BodyClearance(f.aim, body.feet, body.size);
                out.nearest = std::min(out.nearest, c);
                if (c < kDodgeBite) ++out.bites;
            }
        // The player's part: what it knows of the leaps seen so far, and its keys.
        std::vector<DodgeLeap> leaps;
        for (const Flight& f : flights)
            if (!f.done && now >= f.seenAt - 1e-9)
                leaps.push_back({true, f.aim, f.seenAt - kDt, {}, 1e9f, f.seenAt + 0.42, f.seenAt + 0.52});
        for (std::size_t i = 0; i < crouches.size(); ++i)
            if (crouches[i].foreseen && !crouched[i])
                leaps.push_back({false, {}, crouches[i].at, {}, 1e9f, crouches[i].at + 0.42, crouches[i].at + 0.53});
        DodgeKeys keys = held;
        if (plan && !leaps.empty()) {
            kept = PlanDodge(body, held, now, leaps, {}, kept.valid ? &kept : nullptr, 0);
            if (kept.switchAt <= now) kept = {kept.then, 1e9, kept.then, true, kept.clearance};
            keys = now < kept.switchAt ? kept.first : kept.then;
            if (!(keys == held)) ++out.changes;
        }
        // The game moves the character by the keys (a standing one gets going a frame late).
        if (!(keys == held) && held == DodgeKeys{}) starting = 1;
        held = keys;
        velocity = starting > 0 ? Vector2{0, 0} : WalkVelocity(held, body.speed);
        if (starting > 0) --starting;
        body.feet.x = std::clamp(body.feet.x + velocity.x * static_cast<float>(kDt), body.left, body.right);
        body.feet.y = std::clamp(body.feet.y + velocity.y * static_cast<float>(kDt), body.front, body.back);
    }
    return out;
}

TEST(SpiderDodge, ThePlanClearsEveryLandingWhereAPlayerKeepingItsKeysIsBitten) {
    struct Case {
        const char* name;
        Vector2 from;
        DodgeKeys walk;
        std::vector<Crouch> crouches;
        int bitesKeepingKeys;  // what the same leaps do to a player who holds on as it was
    };
    const Case cases[] = {
        {"standing in the open", {5, -4}, {}, {{0.1, 0.1}}, 1},
        {"walking across", {3, -4}, {1, 0}, {{0.1, 0.1}}, 1},
        {"walking across, a long crouch", {3, -4}, {1, 0}, {{0.1, 0.15}}, 0},
        {"walking into the room", {5, -4.5f}, {0, 1}, {{0.1, 0.1}}, 1},
        {"standing at the right wall", {10, -4}, {}, {{0.1, 0.12}}, 1},
        {"walking into the left wall", {0, -4}, {-1, 0}, {{0.1, 0.1}}, 1},
        {"standing at the back wall", {5, -2.3f}, {}, {{0.1, 0.1}}, 1},
        {"two, a third of a second apart", {5, -4}, {1, 0}, {{0.1, 0.1}, {0.43, 0.1}}, 2},
        {"two at once", {5, -4}, {}, {{0.1, 0.1}, {0.1, 0.15}}, 2},
        {"walking across, a leap again foreseen", {3, -4}, {1, 0}, {{0.3, 0.1, true}}, 1},
        {"walking into the room, a leap again foreseen", {5, -4.5f}, {0, 1}, {{0.3, 0.1, true}}, 1},
        {"four, in turn", {5, -4}, {}, {{0.1, 0.1}, {0.45, 0.15}, {0.8, 0.1}, {1.2, 0.12}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome dodging = Play(c.from, c.walk, c.crouches);
        EXPECT_EQ(dodging.bites, 0) << "nearest " << dodging.nearest;
        EXPECT_EQ(Play(c.from, c.walk, c.crouches, false).bites, c.bitesKeepingKeys);
    }
}

TEST(SpiderDodge, APlanThatStillClearsIsKeptRatherThanSwappedForAnEqualOne) {
    DodgeBody body;
    body.feet = {5, -4};
    const std::vector<DodgeLeap> leaps = {{true, {5, -4}, 0, {}, 1e9f, 0.42, 0.52}};
    // Standing, either way across clears the landing; the one already under way stays.
    for (int way : {-1, 1}) {
        SCOPED_TRACE(way);
        const DodgePlan under{{way, 0}, 1e9, {way, 0}, true, kDodgeEnough};
        const DodgePlan p = PlanDodge(body, {way, 0}, 0.05, leaps, {}, &under, 0);
        EXPECT_EQ(p.first, (DodgeKeys{way, 0}));
        EXPECT_GE(p.clearance, kDodgeEnough);
    }
    // One that no longer clears (a wall came up on its side) gives way.
    body.right = 5.2f;
    const DodgePlan under{{1, 0}, 1e9, {1, 0}, true, kDodgeEnough};
    const DodgePlan p = PlanDodge(body, {1, 0}, 0.05, leaps, {}, &under, 0);
    EXPECT_NE(p.first, (DodgeKeys{1, 0}));
    EXPECT_GE(p.clearance, kDodgeBite);
}

}  // namespace
}  // namespace sh::test
