#pragma once
// The read-only facts a script, a test or the bot may ask of a running game: where the player is, in what
// state, with what; what lives in the room, what plays and which screen covers the game. Reading them
// changes nothing, so a query never disturbs a replay.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sh {

class Engine;

struct MonsterFact {
    std::string kind;   // the monster kind's member name ("RoomMonster_Rush")
    std::string state;  // "appear", "idle" or "chase"
    Vector2 position;   // where it stands, world units
    // In its attack (a crouch and a leap, a strike): what a player sees it start.
    bool attacking = false;
    // Its graphic shows: what a player sees of it.
    bool visible = true;
    float height = 0;  // how high its body is above that spot (a leap, a drop, up at the ceiling)
};

// A fire burning on the current room's floor: where its flames reach.
struct HazardFact {
    std::string kind;  // "BoneFire"
    Vector2 position;  // centre of the area it burns, world units
    Vector2 size;      // width and depth of that area
};

// A piece of the current room a player can see and walk to.
struct PieceFact {
    std::string name;     // the object's name in the room ("Table1")
    std::string kind;     // "table", "bookcase", "door", "trapdoor", "backdoor", "lockpart", "lever", "item",
                          // "cabinet", "furniture"
    Vector2 position;     // world units, where the player stands to use it
    bool usable = false;  // it would offer the use prompt if the player were near
    bool locked = false;  // an exit door that shows its lock
};

struct GameState {
    bool ready = false;    // the game was built; nothing else is filled without it
    int roomPosition = 0;  // run position of the current main room (the one left for a trap room)
    int totalRooms = 0;
    std::string roomTemplate;  // the current room's template name ("hall_a1")
    bool inTrapRoom = false;
    std::string playerState;  // "idle", "move", "hide", "door", "scared", "hit", "down", "dead", "none"
    float health = 0;
    std::string heldItem;  // an item kind's member name, or "" for empty hands
    bool inputFrozen = true;
    bool goingThroughDoor = false;
    Vector2 playerPosition;
    int playerFacing = 1;  // which way the character looks: +1 right, -1 left
    // How fast the character walks here (across; in depth half that) and the size of its body, both
    // smaller toward the back of the room; where its feet may go (the depth range, the width at its depth).
    float walkSpeed = 0;
    Vector2 bodySize;
    float floorFront = 0, floorBack = 0, floorLeft = 0, floorRight = 0;
    int runCoins = 0;      // collected in this run
    int walletCoins = 0, walletVitamins = 0, walletLockpicks = 0, walletFlashlights = 0, deaths = 0;
    std::vector<MonsterFact> monsters;  // alive in the current room
    std::vector<HazardFact> hazards;    // fires still burning in the current room
    // Rings showing on the floor where the blind listener heard a step, world units.
    std::vector<Vector2> stepRings;
    std::string music;  // clip name of the tune playing, or ""
    // What a player hears: clips playing now that reach the listener (flat ones, and positioned ones within
    // their hearing distance).
    std::vector<std::string> sounds;
    float lampLight = 0;     // what a player sees of the room's lamps: the sum of their lights' brightness
    std::string caption;     // the caption line at the screen's bottom, or ""
    std::string screen;      // "ad", "home", "death", "end", "settings", "shop", or "" while playing
    std::string prompt;      // name of the piece whose use prompt is shown, or ""
    std::string promptKind;  // the piece's kind, as in PieceFact
    std::vector<PieceFact> pieces;  // only when asked for
    bool won = false;               // the final door was walked through
    std::string lastKiller;         // the monster kind of the last death, or ""
};

GameState QueryState(Engine& engine, bool withPieces = true);
// The state as one JSON object (what --dump-state prints); `withPieces` adds the room's pieces.
std::string StateJson(const GameState& state, bool withPieces = false);

}  // namespace sh
