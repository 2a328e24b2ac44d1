/*
 * Turns a text script of player actions and checks into steps with frame numbers and plays them
 * against the engine. The parser keeps a cursor, the frame where the next command starts; input
 * commands and waits move it on. The steps are then sorted so that one forward index serves the
 * whole run: BeforeFrame sends the input due and stops at the first check, AfterFrame runs the
 * checks due and moves past them. A failed check ends the run with exit code 1.
 */
#include "run/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Display.h"
#include "platform/Engine.h"
#include "run/InputFeed.h"
#include "run/StateQuery.h"

namespace sh {

namespace {
template <class T>
bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Used in both expect messages; a new word also has to be added to the test in Line and to the
// lookup in Check.
const char* kExpectables = "room, state, held, screen or prompt";

struct Parser {
    InputScript out;
    std::int64_t cursor = 1;
    int line = 0;
    bool commandsSeen = false;
    std::string error;

    bool Fail(const std::string& what) {
        error = out.file + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    void Add(ScriptStep s, std::int64_t frame) {
        s.frame = frame;
        s.line = line;
        out.steps.push_back(std::move(s));
    }
    bool Frames(const std::string& word, std::int64_t& n, std::int64_t min) {
        if (!Number(word, n) || n < min)
            return Fail("wants a frame count of " + std::to_string(min) + " or more, not \"" + word + "\"");
        return true;
    }
    bool Point(const std::string& xs, const std::string& ys, Vector2& p) {
        float x = 0, y = 0;
        if (!Number(xs, x) || !Number(ys, y) || x < 0 || y < 0 || x > kReferenceWidth || y > kReferenceHeight)
            return Fail("wants a point on the 1920 x 1080 screen, not \"" + xs + " " + ys + "\"");
        p = {x, y};
        return true;
    }
    // One key, or several held together ("D+W").
    bool Keys(const std::string& names, std::vector<SDL_Scancode>& keys) {
        keys.clear();
        std::size_t from = 0;
        // The <= makes a trailing plus an error: for D+ the last pass starts at the end of the
        // string, looks up an empty name and fails. For D+W, from goes 0, 2, 4 and the loop ends.
        while (from <= names.size()) {
            std::size_t plus = names.find('+', from);
            if (plus == std::string::npos) plus = names.size();
            const std::string name = names.substr(from, plus - from);
            const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
            if (key == SDL_SCANCODE_UNKNOWN) return Fail("no key is named \"" + name + "\"");
            keys.push_back(key);
            from = plus + 1;
        }
        return true;
    }
    // For D+W the list gets D down, D up, W down, W up; the stable sort by frame later puts both
    // downs before both ups.
    void AddKeys(const std::vector<SDL_Scancode>& keys, std::int64_t down, std::int64_t up) {
        ScriptStep s;
        for (auto k : keys) {
            s.key = k;
            s.kind = ScriptStep::Kind::KeyDown;
            Add(s, down);
            s.kind = ScriptStep::Kind::KeyUp;
            Add(s, up);
        }
    }

    bool Line(std::vector<std::string> w) {
        if (w.empty()) return true;
        if (w[0] == "seed") {
            if (commandsSeen) return Fail("seed must come before the first command");
            std::uint64_t s = 0;
            if (w.size() != 2 || !Number(w[1], s)) return Fail("seed wants one whole number");
            out.seed = s;
            return true;
        }
        commandsSeen = true;
        if (w[0] == "at") {
            std::int64_t f = 0;
            if (w.size() < 3) return Fail("at wants a frame and a command");
            if (!Frames(w[1], f, 1)) return false;
            if (f < cursor)
                return Fail("frame " + w[1] + " is before frame " + std::to_string(cursor) +
                            ", where the commands above end");
            cursor = f;
            // Removes at and its frame so that the command stands first. Neither seed nor a second
            // at is accepted there, as the chain below has no case for them.
            w.erase(w.begin(), w.begin() + 2);
        }
        const std::string& c = w[0];
        auto args = [&](std::size_t n) {
            if (w.size() == n + 1) return true;
            return Fail(c + " wants " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        ScriptStep s;
        std::vector<SDL_Scancode> keys;
        if (c == "press") {
            if (!args(1) || !Keys(w[1], keys)) return false;
            AddKeys(keys, cursor, cursor + 1);
            cursor += 2;
        } else if (c == "hold") {
            std::int64_t n = 0;
            if (!args(2) || !Keys(w[1], keys) || !Frames(w[2], n, 1)) return false;
            // The release falls on the frame where the next command starts: hold D 10 from frame 1
            // sends down on 1 and up on 11, and the cursor is then 11. An expect on the next line
            // therefore runs after frame 10, with the key still held.
            AddKeys(keys, cursor, cursor + n);
            cursor += n;
        } else if (c == "tap") {
            if (!args(2) || !Point(w[1], w[2], s.point)) return false;
            s.kind = ScriptStep::Kind::PointerDown;
            Add(s, cursor);
            s.kind = ScriptStep::Kind::PointerUp;
            Add(s, cursor + 1);
            cursor += 2;
        } else if (c == "drag") {
            Vector2 from, to;
            std::int64_t n = 0;
            if (w.size() != 8 || w[3] != "to" || w[6] != "over")
                return Fail("drag wants <x> <y> to <x> <y> over <frames>");
            if (!Point(w[1], w[2], from) || !Point(w[4], w[5], to) || !Frames(w[7], n, 1)) return false;
            s.kind = ScriptStep::Kind::PointerDown;
            s.point = from;
            Add(s, cursor);
            // With n = 4 and the cursor at 1: down on 1, moves on 2 to 5 at 0.25, 0.5, 0.75 and 1
            // of the way, up on 6, next command on 7. n is at least 1, so the division is never by
            // zero.
            for (std::int64_t i = 1; i <= n; ++i) {
                s.kind = ScriptStep::Kind::PointerMove;
                s.point = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n));
                Add(s, cursor + i);
            }
            s.kind = ScriptStep::Kind::PointerUp;
            s.point = to;
            Add(s, cursor + n + 1);
            cursor += n + 2;
        } else if (c == "wait") {
            std::int64_t n = 0;
            if (!args(1) || !Frames(w[1], n, 0)) return false;
            cursor += n;
        } else if (c == "expect") {
            if (w.size() != 3)
                return Fail(std::string("expect wants one of ") + kExpectables + " and a value");
            const std::string& what = w[1];
            if (what != "room" && what != "state" && what != "held" && what != "screen" && what != "prompt")
                return Fail("cannot expect \"" + what + "\"; expect knows " + kExpectables);
            std::int64_t n = 0;
            if (what == "room" && w[2] != "trap" && !Number(w[2], n))
                return Fail("expect room wants a room number or trap, not \"" + w[2] + "\"");
            s.kind = ScriptStep::Kind::Expect;
            s.what = what;
            s.value = w[2];
            Add(s, cursor);
        } else if (c == "screenshot") {
            if (!args(1)) return false;
            s.kind = ScriptStep::Kind::Screenshot;
            s.value = w[1];
            Add(s, cursor);
        } else if (c == "quit") {
            if (!args(0)) return false;
            s.kind = ScriptStep::Kind::Quit;
            Add(s, cursor);
        } else {
            return Fail("unknown command \"" + c + "\"");
        }
        return true;
    }
};

// Checks run after the frame before theirs; at frame 1 there is none, so after frame 1.
std::int64_t CheckFrame(const ScriptStep& s) {
    return s.frame > 1 ? s.frame - 1 : 1;
}
// Splits steps into checks and input; the sort and both driver methods rely on the same split. A
// new kind left out here counts as input and would be skipped by the default case in BeforeFrame.
bool IsCheck(const ScriptStep& s) {
    return s.kind == ScriptStep::Kind::Expect || s.kind == ScriptStep::Kind::Screenshot ||
           s.kind == ScriptStep::Kind::Quit;
}
}  // namespace

std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& file,
                                            std::string& error) {
    Parser p;
    p.out.file = file;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++p.line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (!p.Line(std::move(w))) {
            error = p.error;
            return std::nullopt;
        }
    }
    // Input of a frame goes before the checks that follow it; stable, so lines keep their order.
    std::stable_sort(p.out.steps.begin(), p.out.steps.end(), [](const ScriptStep& a, const ScriptStep& b) {
        // Input of frame f gets 2f and a check after frame c gets 2c + 1. With the cursor at 5, a
        // key down gets 10 and an expect 9, because it looks at the state after frame 4; at cursor
        // 1 the key gets 2 and the expect 3.
        auto at = [](const ScriptStep& s) { return IsCheck(s) ? CheckFrame(s) * 2 + 1 : s.frame * 2; };
        return at(a) < at(b);
    });
    // The cursor is one past the last frame the commands cover, so wait 60 alone gives 60 and
    // keeps the run going without steps. An empty script still runs one frame.
    p.out.lastFrame = std::max<std::int64_t>(1, p.cursor - 1);
    return std::move(p.out);
}

std::optional<InputScript> LoadInputScript(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseInputScript(ss.str(), file, error);
}

void ScriptDriver::BeforeFrame(Engine& engine, FrameInfo& info) {
    for (; next < script.steps.size(); ++next) {
        const ScriptStep& s = script.steps[next];
        // Input sorted behind a check belongs to a later frame than the one that check follows, so
        // AfterFrame has to run the check first.
        if (IsCheck(s) || s.frame > info.frame) break;
        switch (s.kind) {
            case ScriptStep::Kind::KeyDown:
                SendKey(engine, s.key, true);
                break;
            case ScriptStep::Kind::KeyUp:
                SendKey(engine, s.key, false);
                break;
            case ScriptStep::Kind::PointerDown:
                SendPointer(engine, PointerKind::Down, 0, s.point);
                break;
            case ScriptStep::Kind::PointerMove:
                SendPointer(engine, PointerKind::Move, 0, s.point);
                break;
            case ScriptStep::Kind::PointerUp:
                SendPointer(engine, PointerKind::Up, 0, s.point);
                break;
            default:
                break;
        }
    }
    // A screenshot after this frame needs it drawn.
    for (std::size_t i = next; i < script.steps.size(); ++i) {
        const ScriptStep& s = script.steps[i];
        if (!IsCheck(s)) continue;
        if (CheckFrame(s) > info.frame) break;
        if (s.kind == ScriptStep::Kind::Screenshot) info.draw = true;
    }
}

bool ScriptDriver::Check(Engine& engine, const ScriptStep& s) {
    const std::string where = script.file + ":" + std::to_string(s.line) + ": ";
    if (s.kind == ScriptStep::Kind::Quit) {
        finished = true;
        return true;
    }
    if (s.kind == ScriptStep::Kind::Screenshot) {
        Display* d = engine.GetSystem<Display>();
        if (!d || !d->SaveScreenshot(s.value)) {
            std::fprintf(stderr, "%sthe screenshot %s could not be written\n", where.c_str(),
                         s.value.c_str());
            exitCode = 1;
            finished = true;
            return false;
        }
        std::printf("screenshot written to %s\n", s.value.c_str());
        return true;
    }
    const GameState g = QueryState(engine);
    // The actual value is put into the script's own words so that it can be compared as text: an
    // empty hand is Null, no screen or prompt is none. For expect room trap in room 7, found is
    // main room 7, which cannot match and tells the reader where the player was.
    std::string found;
    if (s.what == "room")
        found = s.value == "trap" ? (g.inTrapRoom ? "trap" : "main room " + std::to_string(g.roomPosition))
                                  : (g.inTrapRoom ? "trap" : std::to_string(g.roomPosition));
    else if (s.what == "state")
        found = g.playerState;
    else if (s.what == "held")
        found = g.heldItem.empty() ? "Null" : g.heldItem;
    else if (s.what == "screen")
        found = g.screen.empty() ? "none" : g.screen;
    else if (s.what == "prompt")
        found = g.prompt.empty() ? "none" : g.prompt;
    if (found == s.value) return true;
    std::string context = " (frame " + std::to_string(engine.time().frameCount()) + ", room " +
                          std::to_string(g.roomPosition) + " " + g.roomTemplate + ", player " +
                          g.playerState + ")";
    std::fprintf(stderr, "%sexpected %s %s, found %s%s\n", where.c_str(), s.what.c_str(), s.value.c_str(),
                 found.c_str(), context.c_str());
    exitCode = 1;
    finished = true;
    return false;
}

void ScriptDriver::AfterFrame(Engine& engine, const FrameInfo& info) {
    while (next < script.steps.size()) {
        const ScriptStep& s = script.steps[next];
        if (!IsCheck(s) || CheckFrame(s) > info.frame) break;
        // Advanced before the check runs, so a step is used once whatever its result. After a quit
        // or a failure the later checks of this frame are not run.
        ++next;
        if (!Check(engine, s) || finished) return;
    }
    // Both conditions are needed: the steps can run out before a trailing wait is over, and a hold
    // as the last command releases its keys one frame after lastFrame.
    if (next >= script.steps.size() && info.frame >= script.lastFrame) finished = true;
}

}  // namespace sh
