#pragma once
// A player that never tires: plays a run from the home screen by input alone (the movement keys, the use
// and flashlight keys, taps on the screen's buttons), seeing what a player sees - the room's pieces, the use
// prompt, the room it stands in. It searches every piece, takes what it finds, opens the exit door (a key
// for a wooden door, levers and plates for a steel one), now and then visits a trap room, and goes on to
// the final door or its death. It prints one line per room and reports a room where it made no progress
// for a minute of game time as stuck, with a screenshot.
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "run/FrameDriver.h"
#include "run/SpiderDodge.h"
#include "run/StateQuery.h"

namespace sh {

struct BotOptions {
    std::uint64_t seed = 1;       // also picks which trap doors the bot takes
    std::string stuckScreenshot;  // where the screenshot of a stuck room goes
    double stuckSeconds = 60;     // game seconds without progress
    bool printRooms = true;
    // Wall-clock seconds the run may take (0: no limit); past them it ends as out of time, naming the room
    // and what the bot was doing, so that a run going round for ever still ends.
    double wallSeconds = 0;
    // Hides in the room's wardrobe when the lamps stutter or the rush is heard, until all is quiet; turns
    // round when something screeches behind it. Also runs from the seeker: out through the exit door and
    // on through the next one, or, before a locked one, back the way it came once it follows.
    bool heedWarnings = true;
    // Kinds whose rule the bot pays no mind to, by the names its room lines print ("RoomMonster_Seek"): it
    // heeds every other warning, so a soak can show what each kind does to a player who ignores it.
    std::vector<std::string> heedlessOf;
    // Now and then its attention slips as it meets a warning - the lamps' stutter, the rush, the screech,
    // the seeker - and it heeds it only a few seconds late, which may cost its life.
    bool slips = false;
};

struct BotReport {
    std::uint64_t seed = 0;
    int roomsPassed = 0;  // main rooms left through their exit door by the bot itself
    int highestRoom =
        -1;  // the run position of the furthest main room it stood in (a continued run starts deep)
    int trapRoomsVisited = 0;
    bool won = false;
    std::vector<std::string> deaths;  // causes
    std::vector<std::string> stuck;   // "room 3 hall_a4"
    std::string outOfTime;            // "seed 6 room 17 hall_b3 after 600 s: searching Table1"
    double gameSeconds = 0;
    std::int64_t frames = 0;
    double slowestFrameMs = 0;   // wall time of the slowest frame, logic and drawing
    std::string slowestFrameAt;  // the room it was played in
};

class Bot : public FrameDriver {
public:
    explicit Bot(BotOptions options);
    void BeforeFrame(Engine& engine, FrameInfo& info) override;
    void AfterFrame(Engine& engine, const FrameInfo& info) override;
    int Finish(Engine& engine, std::int64_t framesRun) override;
    const BotReport& report() const { return rep; }

private:
    enum class Goal { Use, ExitDoor, TrapDoor, BackDoor };
    struct Task {
        Goal goal = Goal::Use;
        std::string piece;
        Vector2 at;
    };
    // The use under way: the piece the plan walked to (the prompt may offer a neighbour instead), and
    // whether what is used is a bookcase, which throws its find onto the floor.
    std::string usePlanned;
    bool useBookcase = false;
    void Arrive(Engine& engine, const GameState& s);
    void Plan(const GameState& s);
    void Step(Engine& engine, const GameState& s);
    // Near enough, the keys Step walks by this frame (none while it stands to use a piece).
    DodgeKeys StepKeys(const GameState& s) const;
    void Keys(Engine& engine, bool right, bool left, bool up, bool down);
    void Press(Engine& engine, const char* key);
    void TapPrompt(Engine& engine);
    void TapPlay(Engine& engine);
    // Taps the "Close" button of the panel object named `panel` and notes `what` in the room's line.
    void TapClose(Engine& engine, const std::string& panel, const std::string& what);
    bool WalkTo(Engine& engine, const GameState& s, Vector2 target, float reach);
    void NextTask();
    void Say(const std::string& what);
    void EndRoomLine(const GameState& s);
    void Stuck(Engine& engine, const GameState& s);
    // Past the wall-clock limit: ends the run as out of time (BotTimeLimit.cpp).
    bool OutOfTime(Engine& engine, const GameState& s);
    std::string Doing() const;  // what the bot was about this frame, in words
    // True while the bot shelters from a warning (and the frame's input is decided here).
    bool Shelter(Engine& engine, const GameState& s);
    // Walks to the wardrobe `cabinet`; true once the bot stands in front of it with its prompt showing.
    bool ReachWardrobe(Engine& engine, const GameState& s, const PieceFact& cabinet);
    // True when the lamps' light has just stuttered (swung between lit and dark again and again) - not for
    // a change the bot made itself (`ownChange`).
    bool LampsStutter(const GameState& s, bool ownChange);
    // True while the bot turns round to face a screech (and the frame's input is decided here).
    bool FaceTheScreech(Engine& engine, const GameState& s);
    // True while the bot runs from the seeker (the frame's input decided here; in BotSeek.cpp).
    bool Flee(Engine& engine, const GameState& s);
    // True while the bot keeps out of the blind listener's way (the frame's input decided here; in
    // BotFigure.cpp).
    bool KeepQuiet(Engine& engine, const GameState& s);
    // Counts the bot's loud walking near the listener and notes a fresh ring where it heard a step.
    void ListenToTheListener(const GameState& s);
    // Which way in width takes the bot away from the listener (`fromListener` is the bot's offset from it):
    // -1, +1, or 0 when that way leads out by the door it came in.
    float AwayInWidth(Vector2 me, Vector2 fromListener) const;
    // True while the bot keeps clear of, or hides from, a monster that sleeps in its place (BotSleepers.cpp).
    bool PassTheSleepers(Engine& engine, const GameState& s);
    // True while the bot steps out from under a spider's leap (and the frame's input is decided here).
    bool DodgeSpiders(Engine& engine, const GameState& s);
    // Walks back to the table whose drawer let spiders out, as the fright threw the character off it.
    void BackToTheTable(const GameState& s);
    // True while the bot hides from the blocker or goes round it (and the frame's input is decided here).
    bool AvoidTheBlocker(Engine& engine, const GameState& s);
    // True while the bot steps out of the watching eyes' stare (and the frame's input is decided here).
    bool KeepOutOfTheStare(Engine& engine, const GameState& s);
    // True while the bot runs (or hides) from the ceiling monster (and the frame's input is decided there).
    bool RunFromTheDropper(Engine& engine, const GameState& s);
    // True while the bot walks round a fire or times its way past a black hand (input decided here).
    bool MindTheHazards(Engine& engine, const GameState& s);

    struct Heed {
        bool (Bot::*act)(Engine&, const GameState&);
        bool holdsTheStuckClock;
        bool mightSlip;     // a warning the bot may heed late (with `slips`)
        const char* doing;  // what the bot is about while it heeds this
        const char* kinds;  // the kinds it heeds, by name, space-separated
    };
    static const Heed kHeeds[];
    // Every kind of the heed is in `heedlessOf`: it is left out. A heed that answers several kinds and is
    // left only some of them passes over the ignored ones itself (`IgnoresKind`).
    bool Ignores(const Heed& h) const;
    bool IgnoresKind(const std::string& kind) const;

public:
    // Whether `kind` names a kind some heed answers (for the command line's check), and all those names.
    static bool HeedsKind(const std::string& kind);
    static std::string HeededKinds();

private:
    // Whether the heed `i` of the table is left out this frame, its attention slipped; and noting whether it
    // took the frame (`acting`), when the bot may be slow to a fresh warning.
    bool Slipped(std::size_t i) const;
    void NoteHeeding(std::size_t i, bool acting);
    // For each heed: when it last acted, and until when its attention slipped (game seconds).
    static constexpr std::size_t kMaxHeeds = 16;
    double heedActedAt[kMaxHeeds] = {};
    double slipUntil[kMaxHeeds] = {};

    BotOptions opts;
    BotReport rep;
    std::mt19937_64 dice;
    std::mt19937_64 slipDice;  // draws only the slips, leaving the run's other draws as they were

    // Input held now.
    bool right = false, left = false, up = false, down = false;
    int pendingKey = 0;  // scancode to release next frame
    bool tapPending = false;
    Vector2 tapAt;

    // The room being played.
    std::string roomKey;
    std::string roomLine;
    int roomPosition = -1;
    bool roomIsTrap = false;
    std::string roomTemplate;
    double roomStart = 0, lastProgress = 0;
    std::vector<std::string> did;
    std::set<std::string> met;  // monster kinds seen in the room so far
    std::vector<Task> tasks;
    std::size_t taskIndex = 0;
    int phase = 0, phaseFrames = 0, presses = 0, replans = 0;
    Vector2 walkEndedAt;  // where the walk to the piece to use ended
    Vector2 lastPos;
    int stillFrames = 0;
    std::string progressMark;
    std::set<std::string> trapsTaken;  // trap doors already gone through, by room and name
    int highestRoom = -1;  // the furthest main room reached; the first one the bot plays in counts none
    int homeFrames = 0;
    int adFrames = 0;
    int shopFrames = 0;
    bool flashlightTried = false;
    bool done = false;
    int screenshotStep = 0;
    double lastFrameTime = 0;  // game seconds (unscaled) at this frame
    std::chrono::steady_clock::time_point frameStart;
    const std::chrono::steady_clock::time_point runStart = std::chrono::steady_clock::now();
    const char* doing = "starting the game";  // this frame's business; null while it works on its plan
    std::string lastHeld;
    std::map<std::string, bool> trapChoice;
    // Sheltering: until when the last warning keeps the bot hidden (game seconds), when it last came out or
    // pressed to go in, and whether the bot went into hiding for it; the lamps' light last frame, the room
    // it was seen in, which way it went lately (+1 brighter) and where it turned (game seconds, light).
    double quietAt = -100, leftHidingAt = -100, shelterPressAt = -100;
    bool sheltering = false;
    float lastLampLight = -1;
    std::string lampRoom;
    // When the bot came into `lampRoom`; whether its lamps stuttered there yet, the rush was heard there,
    // and its lamps are found to flicker of themselves.
    double lampRoomSince = 0;
    bool stutteredHere = false, rushHeardHere = false, lampsFlickerHere = false;
    int lampTrend = 0;
    std::vector<std::pair<double, float>> lampTurns;
    // Fleeing: when the seeker was last seen or heard (game seconds), the room the chase began in, and
    // whether the bot has already led it through a door and turned back.
    double seekAt = -100;
    std::string fleeFrom;
    bool fleeing = false, doubledBack = false;
    // Since when it waits by the door for the seeker to follow, and the room a seeker that never followed
    // is held up in (heard from there, it is no chase).
    double doorWaitSince = -100;
    std::string seekHeldUpIn;
    // When the seeker was last seen or heard screaming (its steps alone may be another walker's); the room
    // the bot ran on from without waiting, when the door there opened; the room the flight is in now and
    // since when; and the room where a flight that went nowhere was given up.
    double seekSureAt = -100;
    std::string ranOnFrom;
    std::string flightRoom;
    double flightRoomSince = -100;
    std::string flightGivenUpIn;
    bool hidFromBlocker = false;  // went into a wardrobe to put the blocker to sleep
    // Turning round to a screech: toward which side, for how many frames yet, and when it last turned.
    int turnDir = 0, turnFrames = 0;
    double turnedAt = -100;
    // The listener: the room it was met in and how far the bot has walked there loud enough to count since
    // the last ring it saw (it hears a step every so many units of that); the ring showing last frame; the
    // spot it heard and the way off it, away from where the listener started its run (flipped when a wall
    // stops the bot); until when the bot stands still after a run, and since when it waits for the
    // listener to wander out of its way.
    std::string listenerRoom;
    std::map<std::string, float> walkedInRoom;  // the count of each room left, by room
    // Where the bot stood when it came into the listener's room, and which way it faced (into the room).
    Vector2 cameInAt;
    int cameInFacing = 1;
    float walkedSinceRing = 0;
    bool ringShown = false;
    Vector2 ringSeenAt;
    Vector2 heardAt;
    Vector2 awayFromListener;
    bool listenerRunning = false;
    // The listener's place last frame and the room it was in; the edge of the floor in depth the bot last
    // walked into (+1 the back, -1 the front, 0 none) and at what depth.
    Vector2 listenerWas;
    std::string strideRoom;
    int depthWall = 0, depthHeld = 0, depthHeldFrames = 0;  // and the depth key held, for how many frames
                                                            // it went nowhere
    float depthWallAt = 0;
    double stillUntil = -100, waitingSince = -100;
    // The sleeping monsters: whether the bot hides from one that woke, when it last pressed to go in, and
    // whether it goes round one that chased it to the room's far end.
    bool hidingFromSleeper = false;
    double sleeperPressAt = -100;
    bool sleeperCircling = false;  // going round one that chased it to the room's far end
    // Spiders: each seen last frame (where, whether in its attack and in the air, its leap to come), the
    // plan the bot walks by against their leaps, the count seen, the health last frame and the side a wall
    // or piece blocks (where the bot pushed against it).
    struct SpiderSeen {
        Vector2 at;
        bool attacking = false, airborne = false;
        bool leaping = false;
        DodgeLeap leap;
        Vector2 springFrom;  // where its leap in the air set off, and how many frames ago
        int framesInAir = 0;
    };
    std::vector<SpiderSeen> spidersNow;
    DodgePlan spiderPlan;
    int spidersSeen = 0, spiderHeldFrames = 0;
    DodgeKeys spiderHeld;
    Vector2 spiderPushedFrom;
    float spiderHealthSeen = 0;
    DodgeKeys spiderBlocked;  // the sides found blocked, by axis
    Vector2 spiderBlockedAt;
    // Where the bot came into the room it dodges in, and on which side lies the door it came in by.
    std::string spiderRoom;
    float spiderWayInX = 0;
    int spiderWayInSide = -1;
    std::string droppedIn;      // the room whose ceiling monster the bot last ran from
    double dropperStoodAt = -1;  // when it was seen land on its spot (game seconds), while it stands there
    // The black hand: where it stood last frame and which way it moves in depth (+1 deeper), and the
    // crossing of its line under way, toward which side.
    float handLastY = 0;
    int handDirY = 1;
    bool handSeen = false, crossingHand = false;
    int crossDir = 1;
    std::map<std::string, std::string> used;  // pieces used, by room and name: what the hands held then  //
                                              // whether the bot takes a trap door, drawn once per door
};

// Prints the summary of one or more bot runs.
void PrintBotSummary(const std::vector<BotReport>& reports);

}  // namespace sh
