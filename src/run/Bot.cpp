#include "run/Bot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/Button.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "player/PlayerHud.h"
#include "run/InputFeed.h"

namespace sh {

namespace {
constexpr int kUseWait = 36;    // frames after a use before looking at the prompt again
constexpr int kMaxUses = 10;    // presses on one piece (a table opens a drawer a press)
constexpr int kMaxReplans = 6;  // fresh looks at a room whose door stays shut
// Sheltering: a stutter of the lamps comes seconds before the rush can be heard, so it keeps the bot hidden
// longer than the rush's own sound does once it has gone.
constexpr double kAfterStutter = 7, kAfterRushHeard = 1.5;
// Lamps that stutter so soon after the bot came into a room may be the room's own greeting.
constexpr double kWelcomeStutter = 1.5;
// A stutter: at least so many swings of the lamps' light, each by this share of its brightest, within so
// many seconds; a change smaller than kLampStill in a frame is no change.
constexpr int kStutterSwings = 3;
constexpr float kStutterSwing = 0.4f, kLampStill = 0.005f;
constexpr double kStutterWithin = 2.5;
constexpr float kFrontOf = 0.6f;  // how far below a piece the bot stands to use it, world units
// Moved this far in width from where its walk to a piece ended, something else took the bot away.
constexpr float kPushedOff = 0.5f;
// Turning to a screech: a few frames of the stick the other way turn the character round; the screech
// lasts about a second, so one hearing turns it once.
constexpr int kTurnFrames = 10;
constexpr double kTurnAgainAfter = 2.5;

bool IsDoorKind(const std::string& k) {
    return k == "door" || k == "trapdoor" || k == "backdoor";
}

// Where a button is on the screen, when it is shown.
bool ButtonCentre(const Button* b, Vector2& screen) {
    if (!b || !b->gameObject().activeInHierarchy()) return false;
    const auto* rt = b->gameObject().GetComponent<RectTransform>();
    if (!rt) return false;
    screen = rt->ScreenPosition();
    return true;
}
}  // namespace

Bot::Bot(BotOptions options)
    : opts(std::move(options)), dice(opts.seed * 0x9E3779B97F4A7C15ull + 7), slipDice(opts.seed * 31 + 3) {
    rep.seed = opts.seed;
    std::fill(std::begin(heedActedAt), std::end(heedActedAt), -100.0);  // none has acted yet
}

void Bot::Say(const std::string& what) {
    if (did.empty() || did.back() != what) did.push_back(what);
}

void Bot::Keys(Engine& engine, bool r, bool l, bool u, bool d) {
    auto set = [&](bool& held, bool want, SDL_Scancode key) {
        if (held == want) return;
        held = want;
        SendKey(engine, key, want);
    };
    set(right, r, SDL_SCANCODE_D);
    set(left, l, SDL_SCANCODE_A);
    set(up, u, SDL_SCANCODE_W);
    set(down, d, SDL_SCANCODE_S);
}

void Bot::Press(Engine& engine, const char* key) {
    const SDL_Scancode k = SDL_GetScancodeFromName(key);
    SendKey(engine, k, true);
    pendingKey = k;
}

void Bot::TapPrompt(Engine& engine) {
    auto* hud = engine.scene().FindObjectOfType<PlayerHud>();
    Vector2 at;
    if (!hud || !ButtonCentre(hud->ShownPromptButton(), at)) {
        Press(engine, "E");
        return;
    }
    engine.GetSystem<EventSystem>()->InjectPointer(PointerKind::Down, 0, at);
    tapPending = true;
    tapAt = at;
}

void Bot::TapPlay(Engine& engine) {
    auto* hud = engine.scene().FindObjectOfType<PlayerHud>();
    Vector2 at;
    if (!hud || !ButtonCentre(hud->playBtn.get(), at)) {
        Press(engine, "Return");
        return;
    }
    engine.GetSystem<EventSystem>()->InjectPointer(PointerKind::Down, 0, at);
    tapPending = true;
    tapAt = at;
}

// The close button of a panel over the game (an ad card, the booster shop), once it shows.
void Bot::TapClose(Engine& engine, const std::string& panel, const std::string& what) {
    for (Button* b : engine.scene().FindObjectsOfType<Button>()) {
        const Transform* parent = b->transform().parent();
        Vector2 at;
        if (b->gameObject().name != "Close" || !parent || !parent->parent() ||
            parent->parent()->gameObject().name != panel || !ButtonCentre(b, at))
            continue;
        engine.GetSystem<EventSystem>()->InjectPointer(PointerKind::Down, 0, at);
        tapPending = true;
        tapAt = at;
        Say(what);
        return;
    }
}

void Bot::EndRoomLine(const GameState& s) {
    if (roomKey.empty() || !opts.printRooms) return;
    std::string what;
    for (const auto& d : did) what += (what.empty() ? "" : ", ") + d;
    // What showed itself in the room, for the soak's count of survivals by kind.
    std::string seen;
    for (const auto& m : met) seen += " " + m;
    const double secs = s.ready ? lastFrameTime - roomStart : 0;
    std::printf("seed %llu %-5s %3d %-10s %6.1f s  %s%s%s\n", static_cast<unsigned long long>(opts.seed),
                roomIsTrap ? "trap" : "room", roomPosition, roomTemplate.c_str(), secs,
                what.empty() ? "-" : what.c_str(), seen.empty() ? "" : "  | met", seen.c_str());
    std::fflush(stdout);
}

void Bot::Arrive(Engine& engine, const GameState& s) {
    EndRoomLine(s);
    if (!s.inTrapRoom && s.roomPosition > highestRoom) {
        // A continued run starts deep in the house: only the doors walked through here count.
        if (highestRoom >= 0) rep.roomsPassed += s.roomPosition - highestRoom;
        highestRoom = s.roomPosition;
        rep.highestRoom = highestRoom;
    }
    if (s.inTrapRoom) ++rep.trapRoomsVisited;
    roomKey = (s.inTrapRoom ? "trap " : "room ") + std::to_string(s.roomPosition) + " " + s.roomTemplate;
    roomPosition = s.roomPosition;
    roomIsTrap = s.inTrapRoom;
    roomTemplate = s.roomTemplate;
    roomStart = lastProgress = lastFrameTime;
    did.clear();
    met.clear();
    spiderRoom.clear();  // the way in is where it came in this time
    replans = 0;
    Keys(engine, false, false, false, false);
    if (!flashlightTried) {
        // The light goes on in the first room and stays on while its battery lasts.
        Press(engine, "F");
        flashlightTried = true;
    }
    Plan(QueryState(engine, true));
}

void Bot::Plan(const GameState& s) {
    tasks.clear();
    taskIndex = 0;
    phase = phaseFrames = presses = stillFrames = 0;
    std::vector<const PieceFact*> search, locks;
    // A painting carried in goes to its plate before the search: taking another painting would drop it.
    const bool carriesPainting = s.heldItem.rfind("Painting_", 0) == 0;
    for (const auto& p : s.pieces) {
        // A wardrobe holds nothing, and the air inside is wanted when the lamps stutter.
        if (!p.usable || IsDoorKind(p.kind) || p.kind == "cabinet") continue;
        // What the hands let fall for the painting stays down: taken again, it would leave the painting here.
        if (carriesPainting && p.name.rfind("Visible", 0) == 0 && p.name.ends_with("(Clone)")) continue;
        // A piece is searched once; a plate or lever again only when the hands hold something new.
        const bool lock = p.kind == "lever" || p.kind == "lockpart";
        if (auto it = used.find(roomKey + "/" + p.name);
            it != used.end() && (!lock || it->second == s.heldItem))
            continue;
        (p.kind == "lever" || p.kind == "lockpart" ? locks : search).push_back(&p);
    }
    auto byX = [](const PieceFact* a, const PieceFact* b) { return a->position.x < b->position.x; };
    std::sort(search.begin(), search.end(), byX);
    std::sort(locks.begin(), locks.end(), byX);
    if (carriesPainting)
        for (const auto* p : locks) tasks.push_back({Goal::Use, p->name, p->position});
    for (const auto* p : search) tasks.push_back({Goal::Use, p->name, p->position});
    for (const auto* p : locks) tasks.push_back({Goal::Use, p->name, p->position});
    for (const auto& p : s.pieces) {
        if (s.inTrapRoom) break;
        if (p.kind == "trapdoor") {
            const std::string key = std::to_string(s.roomPosition) + "/" + p.name;
            auto it = trapChoice.find(key);
            if (it == trapChoice.end()) it = trapChoice.emplace(key, dice() % 2 == 0).first;
            if (it->second && !trapsTaken.count(key)) tasks.push_back({Goal::TrapDoor, p.name, p.position});
        }
    }
    for (const auto& p : s.pieces) {
        if (!s.inTrapRoom && p.kind == "door") tasks.push_back({Goal::ExitDoor, p.name, p.position});
        if (s.inTrapRoom && p.kind == "backdoor") tasks.push_back({Goal::BackDoor, p.name, p.position});
    }
}

void Bot::NextTask() {
    ++taskIndex;
    phase = phaseFrames = presses = stillFrames = 0;
}

bool Bot::WalkTo(Engine& engine, const GameState& s, Vector2 target, float reach) {
    const Vector2 d = target - s.playerPosition;
    if (std::abs(d.x) <= reach && std::abs(d.y) <= reach) {
        Keys(engine, false, false, false, false);
        return true;
    }
    const Vector2 moved = s.playerPosition - lastPos;
    stillFrames = std::abs(moved.x) + std::abs(moved.y) < 0.002f ? stillFrames + 1 : 0;
    if (stillFrames > 30 || phaseFrames > 900) {  // against a wall or the floor's edge: as near as it gets
        Keys(engine, false, false, false, false);
        return true;
    }
    Keys(engine, d.x > reach, d.x<-reach, d.y> reach, d.y < -reach);
    return false;
}

DodgeKeys Bot::StepKeys(const GameState& s) const {
    if (taskIndex >= tasks.size()) return {};
    const Task& t = tasks[taskIndex];
    auto toward = [&](Vector2 target) {
        const Vector2 d = target - s.playerPosition;
        return DodgeKeys{d.x > 0.3f ? 1 : (d.x < -0.3f ? -1 : 0), d.y > 0.3f ? 1 : (d.y < -0.3f ? -1 : 0)};
    };
    if (t.goal == Goal::Use) return phase == 0 ? toward({t.at.x, t.at.y - kFrontOf}) : DodgeKeys{};
    if (t.goal == Goal::ExitDoor)
        return phase == 0 ? toward({t.at.x - 1.5f, s.playerPosition.y}) : DodgeKeys{1, phase == 4 ? 1 : 0};
    return {};
}

void Bot::Step(Engine& engine, const GameState& s) {
    if (taskIndex >= tasks.size()) {
        Keys(engine, false, false, false, false);
        if (replans >= kMaxReplans) return;  // nothing left to try: the stuck clock runs out
        ++replans;
        Plan(QueryState(engine, true));
        return;
    }
    Task& t = tasks[taskIndex];
    ++phaseFrames;
    switch (t.goal) {
        case Goal::Use:
            if (phase == 0) {
                if (WalkTo(engine, s, {t.at.x, t.at.y - kFrontOf}, 0.3f)) {
                    phase = 1, phaseFrames = 0;
                    walkEndedAt = s.playerPosition;
                }
            } else if (phase == 1 && std::abs(s.playerPosition.x - walkEndedAt.x) > kPushedOff) {
                // A heed took the bot off the spot it walked to (out of a listener's way, say): in front of
                // another piece, the prompt would offer that one instead. Back to the piece first.
                phase = 0, phaseFrames = stillFrames = 0;
            } else if (phase == 1) {
                // The prompt shows the nearest usable piece: use it, whichever it is.
                if (!s.prompt.empty() && !IsDoorKind(s.promptKind) && s.promptKind != "cabinet") {
                    usePlanned = t.piece;
                    t.piece = s.prompt;
                    useBookcase = s.promptKind == "bookcase";
                    Keys(engine, false, false, false, false);
                    phase = 2;
                } else if (phaseFrames < 45) {
                    Keys(engine, false, false, true, false);
                } else if (phaseFrames < 90) {
                    Keys(engine, false, false, false, true);
                } else {
                    Keys(engine, false, false, false, false);
                    NextTask();
                }
            } else if (phase == 2) {
                // Half the uses by the E key, half by a tap on the prompt's button.
                if (presses % 2 == 0)
                    Press(engine, "E");
                else
                    TapPrompt(engine);
                ++presses;
                phase = 3;
                phaseFrames = 0;
            } else if (phaseFrames >= kUseWait) {
                if (s.prompt == t.piece && presses < kMaxUses) {
                    phase = 2;
                } else {
                    used[roomKey + "/" + t.piece] = s.heldItem;
                    // The piece walked to counts as tried too, or a plan made again would walk back to it.
                    used.emplace(roomKey + "/" + usePlanned, s.heldItem);
                    Say("used " + t.piece);
                    // What a bookcase threw out lies on the floor now: a new plan walks to it.
                    if (useBookcase)
                        Plan(QueryState(engine, true));
                    else
                        NextTask();
                }
            }
            break;
        case Goal::ExitDoor:
            if (phase == 0) {
                // Along the floor first: pushing up on the way could take a trap door.
                if (WalkTo(engine, s, {t.at.x - 1.5f, s.playerPosition.y}, 0.3f)) phase = 4, phaseFrames = 0;
            } else if (phase == 4) {
                Keys(engine, true, false, true, false);
                if (s.prompt == t.piece || phaseFrames > 90) phase = 1, phaseFrames = 0;
            } else if (phase == 1) {
                Keys(engine, false, false, false, false);
                if (s.prompt == t.piece && (s.heldItem == "Key" || s.heldItem == "Lockpick")) {
                    Press(engine, "E");
                    Say("unlocked the door with the " + s.heldItem);
                }
                phase = 2;
                phaseFrames = 0;
            } else if (phase == 2) {
                if (phaseFrames > 60) phase = 3, phaseFrames = 0;
            } else {
                Keys(engine, true, false, false, false);
                if (phaseFrames > 360) {
                    Say("door shut");
                    Keys(engine, false, false, false, false);
                    NextTask();
                }
            }
            break;
        case Goal::TrapDoor:
            if (phase == 0) {
                // Taken once: the walk up to it may already go through.
                trapsTaken.insert(std::to_string(s.roomPosition) + "/" + t.piece);
                if (WalkTo(engine, s, {t.at.x, t.at.y - 0.3f}, 0.3f)) phase = 1, phaseFrames = 0;
            } else {
                Keys(engine, false, false, true, false);
                if (phaseFrames > 240) {
                    Say("trap door did not take");
                    NextTask();
                }
            }
            break;
        case Goal::BackDoor:
            Keys(engine, false, true, false, false);
            if (phaseFrames > 900) {
                Say("back door did not take");
                NextTask();
            }
            break;
    }
}

bool Bot::LampsStutter(const GameState& s, bool ownChange) {
    // The lamps' light of the last room, or of a moment the bot's own hiding darkened the room and its
    // coming out lit it again, says nothing of a warning.
    if (roomKey != lampRoom) {
        lampRoom = roomKey;
        lampRoomSince = lastFrameTime;
        lampsFlickerHere = stutteredHere = rushHeardHere = false;
    }
    if (ownChange || lampRoomSince == lastFrameTime) {
        lampTurns.clear();
        lampTrend = 0;
        lastLampLight = -1;
    }
    // Lamps that stutter again after a stutter no rush followed are the room's own flickering lamp: no
    // warning there, however often they do it; the rush is still heard.
    if (lampsFlickerHere) return false;
    const float was = lastLampLight;
    lastLampLight = s.lampLight;
    if (was < 0) return false;
    // The light's turning points: where it stopped rising and began to fall, or the other way.
    const float change = s.lampLight - was;
    if (std::abs(change) > kLampStill) {
        const int trend = change > 0 ? 1 : -1;
        if (trend != lampTrend) lampTurns.push_back({lastFrameTime, was});
        lampTrend = trend;
    }
    while (!lampTurns.empty() && lastFrameTime - lampTurns.front().first > kStutterWithin)
        lampTurns.erase(lampTurns.begin());
    // A stutter swings the lamps between lit and dark again and again; a lamp fading in, one going out or a
    // single blink does not, however dim the room.
    float brightest = s.lampLight;
    for (const auto& t : lampTurns) brightest = std::max(brightest, t.second);
    int swings = 0;
    for (std::size_t i = 1; i < lampTurns.size(); ++i)
        if (std::abs(lampTurns[i].second - lampTurns[i - 1].second) >
            std::max(kLampStill * 4, kStutterSwing * brightest))
            ++swings;
    if (swings < kStutterSwings) return false;
    lampTurns.clear();
    if (stutteredHere && !rushHeardHere) {
        lampsFlickerHere = true;
        Say("the lamps here flicker");
        return false;
    }
    stutteredHere = true;
    return true;
}

bool Bot::Shelter(Engine& engine, const GameState& s) {
    const bool hidden = s.playerState == "hide";
    if (LampsStutter(s, hidden || lastFrameTime - leftHidingAt < 1.0))
        quietAt = std::max(quietAt, lastFrameTime + kAfterStutter);
    bool rushHeard = false;
    for (const auto& sound : s.sounds)
        if (sound.rfind("rush", 0) == 0) rushHeard = true;
    if (rushHeard) {
        quietAt = std::max(quietAt, lastFrameTime + kAfterRushHeard);
        rushHeardHere = true;
    }
    const bool danger = lastFrameTime < quietAt;
    if (!danger) {
        if (!sheltering) return false;
        if (hidden) {
            // All quiet: out by the stick, then back to the plan.
            Keys(engine, true, false, false, false);
            return true;
        }
        Keys(engine, false, false, false, false);
        sheltering = false;
        leftHidingAt = lastFrameTime;
        Say("came out");
        Plan(QueryState(engine, true));
        return true;
    }
    if (!sheltering && fleeing && !rushHeardHere && lastFrameTime - lampRoomSince < kWelcomeStutter) {
        // Lamps that stutter as the bot runs in are the room's welcome: with the seeker at its heels, a
        // walk to the wardrobe is a walk into its reach. A rush is heard before it arrives.
        quietAt = lastFrameTime;
        return false;
    }
    if (!sheltering) {
        sheltering = true;
        // A flight from the seeker ends here: hidden, it waits outside; seen again, a new flight begins.
        fleeing = doubledBack = false;
        ranOnFrom.clear();
        stillFrames = phaseFrames = 0;  // the walk to the wardrobe starts now
        Say("hid from a warning");
    }
    ++phaseFrames;
    if (hidden) {
        Keys(engine, false, false, false, false);
        return true;
    }
    const GameState full = QueryState(engine, true);
    const PieceFact* cabinet = nullptr;
    for (const auto& p : full.pieces)
        if (p.kind == "cabinet" && (!cabinet || std::abs(p.position.x - s.playerPosition.x) <
                                                    std::abs(cabinet->position.x - s.playerPosition.x)))
            cabinet = &p;
    if (!cabinet) {
        // Nowhere to hide: carry on.
        sheltering = false;
        return false;
    }
    const bool ready = ReachWardrobe(engine, s, *cabinet) || (s.promptKind == "cabinet" && phaseFrames > 240);
    // The air inside lasts a few seconds: wait at the door until the rush itself is heard coming.
    if (ready && rushHeard) {
        Keys(engine, false, false, false, false);
        // One press, then time for the wardrobe to take the player in: a second press would step out.
        if (!pendingKey && lastFrameTime - shelterPressAt > 1.5) {
            Press(engine, "E");
            shelterPressAt = lastFrameTime;
        }
    }
    return true;
}

bool Bot::ReachWardrobe(Engine& engine, const GameState& s, const PieceFact& cabinet) {
    const Vector2 front{cabinet.position.x, cabinet.position.y - kFrontOf};
    const Vector2 off = s.playerPosition - front;
    // Anywhere from its front up to the wardrobe itself is in front of it.
    const bool there = std::abs(off.x) <= 0.3f && off.y >= -0.3f && off.y <= kFrontOf;
    if (!there) {
        WalkTo(engine, s, front, 0.3f);
        return false;
    }
    if (s.promptKind == "cabinet") {
        Keys(engine, false, false, false, false);
        return true;
    }
    // A find thrown out of a bookcase may lie right in front of it, its prompt the nearer: a step on toward
    // the wardrobe makes the wardrobe's the nearer again.
    Keys(engine, off.x < -0.1f, off.x > 0.1f, true, false);
    return false;
}

bool Bot::FaceTheScreech(Engine& engine, const GameState& s) {
    if (turnFrames == 0) {
        bool heard = false;
        for (const auto& sound : s.sounds)
            if (sound.rfind("screech", 0) == 0) heard = true;
        if (!heard || s.playerState == "hide" || lastFrameTime - turnedAt < kTurnAgainAfter) return false;
        // Whatever screeches is at the character's back: the stick the other way turns it round.
        turnDir = -s.playerFacing;
        turnFrames = kTurnFrames;
        turnedAt = lastFrameTime;
        Say("turned to a screech");
    }
    --turnFrames;
    Keys(engine, turnDir > 0 && turnFrames > 0, turnDir < 0 && turnFrames > 0, false, false);
    return turnFrames > 0;
}

void Bot::Stuck(Engine& engine, const GameState& s) {
    Keys(engine, false, false, false, false);
    Say("STUCK");
    EndRoomLine(s);
    roomKey.clear();
    rep.stuck.push_back("seed " + std::to_string(opts.seed) + " " + (s.inTrapRoom ? "trap " : "room ") +
                        std::to_string(s.roomPosition) + " " + s.roomTemplate);
    std::printf("seed %llu stuck in %s %d %s for %.0f game seconds\n",
                static_cast<unsigned long long>(opts.seed), s.inTrapRoom ? "trap room" : "room",
                s.roomPosition, s.roomTemplate.c_str(), opts.stuckSeconds);
    exitCode = 1;
    screenshotStep = opts.stuckScreenshot.empty() ? 0 : 1;
    done = true;
    if (!screenshotStep) finished = true;
}

// The ways the bot heeds the monsters, in the order they may take the frame: the first that answers true
// has decided the frame's input. Those that hold the stuck clock wait or run for long stretches.
const Bot::Heed Bot::kHeeds[] = {
    {&Bot::DodgeSpiders, false, false, "stepping out from under a spider's leap", "Spider"},
    {&Bot::FaceTheScreech, false, true, "turning round to a screech", "RoomMonster_Creech"},
    {&Bot::KeepOutOfTheStare, false, false, "keeping out of the eyes' stare", "RoomMonster_Eyes"},
    {&Bot::AvoidTheBlocker, true, false, "hiding from or going round the blocker", "RoomMonster_Halt"},
    {&Bot::RunFromTheDropper, true, false, "running from the ceiling monster", "RoomMonster_Yogi"},
    // Before the flight from the seeker: a rush set loose on the way out follows through the door and sweeps
    // the rooms beyond, while a wardrobe keeps out both.
    {&Bot::Shelter, true, true, "sheltering from a warning", "RoomMonster_Rush"},
    {&Bot::Flee, true, true, "running from the seeker", "RoomMonster_Seek"},
    {&Bot::KeepQuiet, true, false, "keeping out of the listener's way", "RoomMonster_Figure"},
    {&Bot::PassTheSleepers, true, false, "keeping clear of a sleeping monster", "ToiletMon Bendy"},
    {&Bot::MindTheHazards, false, false, "getting past a fire or a black hand", "BlackHand BoneFire"},
};

namespace {
bool NamesKind(const char* kinds, const std::string& kind) {
    std::istringstream words(kinds);
    for (std::string w; words >> w;)
        if (w == kind) return true;
    return false;
}
}  // namespace

bool Bot::Ignores(const Heed& h) const {
    std::istringstream words(h.kinds);
    for (std::string w; words >> w;)
        if (!IgnoresKind(w)) return false;
    return true;
}

bool Bot::IgnoresKind(const std::string& kind) const {
    return std::find(opts.heedlessOf.begin(), opts.heedlessOf.end(), kind) != opts.heedlessOf.end();
}

bool Bot::HeedsKind(const std::string& kind) {
    for (const Heed& h : kHeeds)
        if (NamesKind(h.kinds, kind)) return true;
    return false;
}

std::string Bot::HeededKinds() {
    std::string all;
    for (const Heed& h : kHeeds) all += (all.empty() ? "" : " ") + std::string(h.kinds);
    return all;
}

namespace {
// One warning in so many finds the bot slow, for a while between these (game seconds); a heed that acts
// again after this long quiet answers a fresh warning.
constexpr double kSlipChance = 0.03;
constexpr double kShortestSlip = 0.5, kLongestSlip = 3.5;
constexpr double kFreshWarningAfter = 3;
}  // namespace

bool Bot::Slipped(std::size_t i) const {
    static_assert(std::size(kHeeds) <= kMaxHeeds);
    return opts.slips && kHeeds[i].mightSlip && lastFrameTime < slipUntil[i];
}

void Bot::NoteHeeding(std::size_t i, bool acting) {
    if (!acting) return;
    // A fresh warning - the heed acting after a quiet spell: once in a while the bot takes it in late.
    const bool fresh = lastFrameTime - heedActedAt[i] > kFreshWarningAfter;
    heedActedAt[i] = lastFrameTime;
    if (fresh && opts.slips && kHeeds[i].mightSlip &&
        std::uniform_real_distribution<double>(0, 1)(slipDice) < kSlipChance) {
        slipUntil[i] =
            lastFrameTime + std::uniform_real_distribution<double>(kShortestSlip, kLongestSlip)(slipDice);
        Say("slow to heed a warning");
    }
}

void Bot::BeforeFrame(Engine& engine, FrameInfo& info) {
    frameStart = std::chrono::steady_clock::now();
    if (screenshotStep == 1) {
        info.draw = true;
        screenshotStep = 2;
        return;
    }
    if (done) return;
    if (pendingKey) {
        SendKey(engine, static_cast<SDL_Scancode>(pendingKey), false);
        pendingKey = 0;
    }
    if (tapPending) {
        engine.GetSystem<EventSystem>()->InjectPointer(PointerKind::Up, 0, tapAt);
        tapPending = false;
    }
    lastFrameTime = engine.time().realtimeSinceStartup();
    const GameState s = QueryState(engine, false);
    if (OutOfTime(engine, s)) return;
    if (!s.ready) return;
    for (const auto& m : s.monsters) met.insert(m.kind);
    for (const auto& h : s.hazards) met.insert(h.kind);
    if (s.screen == "ad") {
        // The game pauses under an ad; close it as soon as it lets itself be closed.
        Keys(engine, false, false, false, false);
        doing = "closing an ad";
        if (adFrames++ % 30 == 10) TapClose(engine, "HouseAdCard", "closed an ad");
        if (!roomKey.empty() && lastFrameTime - lastProgress > opts.stuckSeconds) Stuck(engine, s);
        return;
    }
    // The booster shop opens over the first rooms and play goes on under it: shut it while playing on, not
    // standing idle until it has gone (waiting on it shifts the rest of the run).
    if (s.screen == "shop" && shopFrames++ % 30 == 10) TapClose(engine, "Shop", "closed the shop");
    if (s.screen == "home") {
        Keys(engine, false, false, false, false);
        doing = "tapping play on the home screen";
        if (homeFrames++ % 30 == 10) TapPlay(engine);
        return;
    }
    if (s.won) {
        if (!roomKey.empty()) Say("final door");
        EndRoomLine(s);
        roomKey.clear();
        ++rep.roomsPassed;
        rep.won = true;
        done = finished = true;
        return;
    }
    if (s.playerState == "dead" || s.playerState == "down" || s.screen == "death") {
        rep.deaths.push_back(s.lastKiller.empty() ? "unknown" : s.lastKiller);
        Say("died of " + rep.deaths.back());
        EndRoomLine(s);
        roomKey.clear();
        done = finished = true;
        return;
    }
    if (s.goingThroughDoor || s.playerState == "door" || s.inputFrozen) {
        // A walk through a door is progress; frozen input that never ends is not.
        Keys(engine, false, false, false, false);
        doing =
            s.goingThroughDoor || s.playerState == "door" ? "going through a door" : "waiting, input frozen";
        if (s.goingThroughDoor || s.playerState == "door") lastProgress = lastFrameTime;
        if (lastFrameTime - lastProgress > opts.stuckSeconds) Stuck(engine, s);
        lastPos = s.playerPosition;
        return;
    }
    const std::string key =
        (s.inTrapRoom ? "trap " : "room ") + std::to_string(s.roomPosition) + " " + s.roomTemplate;
    if (key != roomKey) Arrive(engine, s);
    BackToTheTable(s);
    if (!s.heldItem.empty() && s.heldItem != lastHeld) Say("took " + s.heldItem);
    lastHeld = s.heldItem;
    const std::string mark = s.heldItem + "|" + std::to_string(s.runCoins) + "|" + std::to_string(taskIndex) +
                             "|" + std::to_string(presses) + "|" + std::to_string(replans);
    if (mark != progressMark) {
        progressMark = mark;
        lastProgress = lastFrameTime;
    }
    if (lastFrameTime - lastProgress > opts.stuckSeconds) {
        Stuck(engine, s);
        return;
    }
    if (opts.heedWarnings)
        for (std::size_t i = 0; i < std::size(kHeeds); ++i) {
            const Heed& h = kHeeds[i];
            if (Slipped(i) || Ignores(h)) continue;
            const bool acting = (this->*h.act)(engine, s);
            NoteHeeding(i, acting);
            if (acting && !Slipped(i)) {
                doing = h.doing;
                // Waiting in a wardrobe or running from a monster can take a while: not being stuck.
                if (h.holdsTheStuckClock) lastProgress = lastFrameTime;
                lastPos = s.playerPosition;
                return;
            }
        }
    doing = nullptr;
    Step(engine, s);
    lastPos = s.playerPosition;
}

void Bot::AfterFrame(Engine& engine, const FrameInfo& info) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    // The first frame wakes the whole start-up's scene: a load, not a frame of play.
    if (info.frame > 1 && ms > rep.slowestFrameMs) {
        rep.slowestFrameMs = ms;
        rep.slowestFrameAt = roomKey.empty() ? "home" : roomKey;
    }
    if (screenshotStep != 2) return;
    screenshotStep = 0;
    finished = true;
    Display* d = engine.GetSystem<Display>();
    if (d && d->SaveScreenshot(opts.stuckScreenshot))
        std::printf("seed %llu: screenshot of the stuck room in %s\n",
                    static_cast<unsigned long long>(opts.seed), opts.stuckScreenshot.c_str());
}

int Bot::Finish(Engine& engine, std::int64_t framesRun) {
    const GameState s = QueryState(engine, false);
    lastFrameTime = engine.time().realtimeSinceStartup();
    if (!done && !roomKey.empty()) {
        Say("(stopped)");
        EndRoomLine(s);
    }
    rep.frames = framesRun;
    rep.gameSeconds = engine.time().realtimeSinceStartup();
    return exitCode;
}

void PrintBotSummary(const std::vector<BotReport>& reports) {
    int rooms = 0, traps = 0, won = 0;
    std::map<std::string, int> causes;
    std::vector<std::string> stuck;
    const BotReport* slowest = nullptr;
    double seconds = 0;
    std::int64_t frames = 0;
    for (const auto& r : reports) {
        rooms += r.roomsPassed;
        traps += r.trapRoomsVisited;
        won += r.won ? 1 : 0;
        for (const auto& c : r.deaths) ++causes[c];
        stuck.insert(stuck.end(), r.stuck.begin(), r.stuck.end());
        seconds += r.gameSeconds;
        if (!slowest || r.slowestFrameMs > slowest->slowestFrameMs) slowest = &r;
        frames += r.frames;
    }
    int deaths = 0;
    for (const auto& [c, n] : causes) deaths += n;
    std::printf(
        "bot summary: %zu run(s), %d rooms passed, %d trap rooms visited, %d run(s) won, %d death(s), "
        "%zu stuck room(s), %.0f game seconds, %lld frames\n",
        reports.size(), rooms, traps, won, deaths, stuck.size(), seconds, static_cast<long long>(frames));
    if (slowest)
        std::printf("  slowest frame: %.2f ms (seed %llu, %s)\n", slowest->slowestFrameMs,
                    static_cast<unsigned long long>(slowest->seed), slowest->slowestFrameAt.c_str());
    for (const auto& [c, n] : causes) std::printf("  died by %s: %d\n", c.c_str(), n);
    for (const auto& s : stuck) std::printf("  stuck: %s\n", s.c_str());
    for (const auto& r : reports)
        if (!r.outOfTime.empty()) std::printf("  out of time: %s\n", r.outOfTime.c_str());
}

}  // namespace sh
