/*
 * Turns the argument strings into a CommandLine in two stages. One pass reads the options from
 * left to right, checking each value by itself, and then a series of checks refuses combinations
 * that cannot run together, whatever order they were typed in. The first problem found ends the
 * parse with a message in error and no result, so a half-filled CommandLine never reaches the
 * caller. Whether a room or file really exists is left to the code that runs the game.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "run/Bot.h"

namespace sh {

namespace {
// The whole string must be the number: "12x" stops from_chars before the end, and an empty string
// or a value too large for T sets ec. A leading space or plus sign fails too, and so does a minus
// sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
    return "usage: stillhouse [--fullscreen] [--headless] [--frames N] [--seed S] [--data-dir DIR]\n"
           "                  [--screenshot FILE [--at-frame N] [--window]] [--check-data [--verbose]]\n"
           "                  [--view-trap-room N] [--view-room N] [--start-room N]\n"
           "                  [--play-sound NAME|list [--wav FILE]] [--ads ok|slow|fail]\n"
           "                  [--remote-config FILE] [--help]\n"
           "                  [--script FILE | --replay FILE | --bot [--runs N] [--heedless]\n"
           "                   [--time-limit S]]\n"
           "                  [--record FILE] [--capture-audio FILE.wav] [--dump-state] [--realtime] "
           "[--loading]\n"
           "environment: STILLHOUSE_DATA_DIR  the data folder for saves and settings (--data-dir wins)\n"
           "             STILLHOUSE_RESOURCES the read-only game data (default: the source tree's data/)\n"
           "             STILLHOUSE_ASSETS    the baked art (default: the build's assets/)";
}

// Reading starts at index 0, so the program's own name must already be gone from args or it is
// refused as unknown. A repeated option overwrites its earlier value, except --heedless-of, which
// adds to its list.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the next argument and takes it whatever it looks like, so "--frames -1"
        // reaches the range check instead of being read as an option. a stays bound to the option
        // itself, which keeps the messages right after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            cl.headless = true;
        else if (a == "--fullscreen")
            cl.fullscreen = true;
        else if (a == "--window")
            cl.window = true;
        else if (a == "--check-data")
            cl.checkData = true;
        else if (a == "--verbose")
            cl.verbose = true;
        else if (a == "--dump-state")
            cl.dumpState = true;
        else if (a == "--realtime")
            cl.realtime = true;
        else if (a == "--loading")
            cl.loading = true;
        else if (a == "--bot")
            cl.bot = true;
        else if (a == "--heedless")
            cl.heedless = true;
        else if (a == "--heedless-of") {
            std::string kinds;
            if (!value(kinds)) return std::nullopt;
            // For "a,b" (size 3) the first pass takes "a" and sets at to 2; the second finds no
            // comma, takes "b" and sets at to 4, which ends the loop. Using <= gives an empty
            // value or a trailing comma one last empty kind, which is checked like the others.
            for (std::size_t at = 0; at <= kinds.size();) {
                // find gives npos when no comma is left; the min turns that into the end of the
                // string, so at = comma + 1 cannot wrap round to 0.
                const std::size_t comma = std::min(kinds.find(',', at), kinds.size());
                const std::string kind = kinds.substr(at, comma - at);
                if (!Bot::HeedsKind(kind)) {
                    error = "--heedless-of: no warning of a kind \"" + kind + "\" (one of " +
                            Bot::HeededKinds() + ")";
                    return std::nullopt;
                }
                cl.heedlessOf.push_back(kind);
                at = comma + 1;
            }
        }
        else if (a == "--script" || a == "--record" || a == "--replay" || a == "--capture-audio") {
            // These four options differ only in the field they fill, so one reference picks it and
            // they share the check for an empty name.
            std::string& out = a == "--script"   ? cl.script
                               : a == "--record" ? cl.record
                               : a == "--replay" ? cl.replay
                                                 : cl.captureAudio;
            if (!value(out)) return std::nullopt;
            if (out.empty()) {
                error = a + " wants a file";
                return std::nullopt;
            }
        } else if (a == "--runs") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.runs) || cl.runs < 1 || cl.runs > 1000000) {
                error = "--runs wants a number of runs of 1 or more, not " + v;
                return std::nullopt;
            }
        } else if (a == "--time-limit") {
            if (!value(v)) return std::nullopt;
            // 0 is the field's value for no limit, so it cannot be asked for explicitly.
            if (!ParseNumber(v, cl.timeLimit) || cl.timeLimit < 1) {
                error = "--time-limit wants a number of seconds of 1 or more, not " + v;
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--frames") {
            // Parsed into a local because cl.frames is an optional whose empty state means no
            // frame limit. 0 is a real limit: the session then ends before its first frame.
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames wants a whole number of 0 or more, not " + v;
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--at-frame") {
            if (!value(v)) return std::nullopt;
            // Frames are counted from 1 here: the session compares this with its count of frames
            // already run.
            if (!ParseNumber(v, cl.atFrame) || cl.atFrame < 1) {
                error = "--at-frame wants a frame number of 1 or more, not " + v;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) {
                error = "--seed wants a whole number, not " + v;
                return std::nullopt;
            }
            // Lets an explicit --seed 0 be told apart from the default 0, for which the game picks
            // a seed by other means.
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            // An empty string is how later code sees that no folder was named, so an explicit
            // empty one is refused instead of quietly falling back.
            if (cl.dataDir.empty()) {
                error = "--data-dir wants a folder";
                return std::nullopt;
            }
        } else if (a == "--play-sound") {
            if (!value(cl.playSound)) return std::nullopt;
            if (cl.playSound.empty()) {
                error = "--play-sound wants a sound name or list";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(cl.ads)) return std::nullopt;
            // The session dereferences the result of ParseFill without testing it, so a word let
            // through here must be one that ParseFill knows.
            if (cl.ads != "ok" && cl.ads != "slow" && cl.ads != "fail") {
                error = "--ads wants ok, slow or fail, not \"" + cl.ads + "\"";
                return std::nullopt;
            }
        } else if (a == "--remote-config") {
            if (!value(cl.remoteConfig)) return std::nullopt;
            if (cl.remoteConfig.empty()) {
                error = "--remote-config wants a file";
                return std::nullopt;
            }
        } else if (a == "--wav") {
            if (!value(cl.wav)) return std::nullopt;
        } else if (a == "--view-trap-room") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            // The upper bound keeps the cast to int below lossless. It does not mean the room
            // exists; that is looked up after the first frame.
            if (!ParseNumber(v, n) || n < 0 || n > 100000) {
                error = "--view-trap-room wants a trap-room number of 0 or more, not " + v;
                return std::nullopt;
            }
            cl.viewTrapRoom = static_cast<int>(n);
        } else if (a == "--view-room") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0 || n > 100000) {
                error = "--view-room wants a room number of 0 or more, not " + v;
                return std::nullopt;
            }
            cl.viewRoom = static_cast<int>(n);
        } else if (a == "--start-room") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1 || n > 100000) {
                error = "--start-room wants a room number of 1 or more (room 0 is a fresh run), not " + v;
                return std::nullopt;
            }
            cl.startRoom = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
            if (cl.screenshot.empty()) {
                error = "--screenshot wants a file name";
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // The checks from here on need the whole line read, since either option of a pair may come
    // first.
    if (!cl.wav.empty() && cl.playSound.empty()) {
        error = "--wav goes with --play-sound NAME";
        return std::nullopt;
    }
    if (!cl.replay.empty() && (!cl.script.empty() || cl.bot)) {
        error = "--replay plays recorded input; it cannot go with --script or --bot";
        return std::nullopt;
    }
    if (!cl.script.empty() && cl.bot) {
        error = "--script and --bot both drive the player; choose one";
        return std::nullopt;
    }
    if ((cl.heedless || !cl.heedlessOf.empty()) && !cl.bot) {
        error = cl.heedless ? "--heedless goes with --bot" : "--heedless-of goes with --bot";
        return std::nullopt;
    }
    // The optionals are tested for presence, not value, so --view-room 0 conflicts as well.
    if (cl.startRoom && (cl.viewRoom || cl.viewTrapRoom || !cl.replay.empty() || !cl.record.empty())) {
        error =
            "--start-room begins a run of its own; it cannot go with --view-room, --view-trap-room, "
            "--record or --replay";
        return std::nullopt;
    }
    if (cl.timeLimit && !cl.bot) {
        error = "--time-limit goes with --bot";
        return std::nullopt;
    }
    // An explicit --runs 1 passes without --bot, since it equals the default.
    if (cl.runs > 1 && !cl.bot) {
        error = "--runs goes with --bot";
        return std::nullopt;
    }
    // Every bot run gets the same CommandLine, so several runs would write to the same file name
    // in turn.
    if (cl.runs > 1 && (!cl.record.empty() || !cl.captureAudio.empty() || !cl.screenshot.empty())) {
        error =
            "--record, --capture-audio and --screenshot take one run, not --runs " + std::to_string(cl.runs);
        return std::nullopt;
    }
    // A plain screenshot run has nothing else to end it. With --at-frame 5, frames becomes 5: the
    // picture is taken after the fifth frame and the loop then stops. A given --frames is kept,
    // and script, bot and replay runs get no limit here because their drivers can end the session.
    if (!cl.screenshot.empty() && !cl.frames && cl.script.empty() && !cl.bot && cl.replay.empty())
        cl.frames = cl.atFrame;
    return cl;
}

}  // namespace sh
