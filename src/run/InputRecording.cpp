/*
 * Writes the input of a play session to a text file and feeds it back frame by frame. While
 * recording, SDL events and queued pointer events are stamped with the current frame and appended
 * to one list, which Finish writes out between the start data and the final state digest.
 * LoadRecording reads the lines back through ParseEvent, the counterpart of EventLine, so a change
 * to an event's format has to be made in both. The replayer walks the list with one index, sends
 * events before their frame runs and compares digests at the recorded end.
 */
#include "run/InputRecording.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/SdlEvents.h"

namespace sh {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMagic = "stillhouse-recording 1";

// Running hash: each byte is xored in and the result multiplied, so order counts, and several
// Bytes calls in a row give the same value as one call on the joined bytes. Changing either
// constant makes the data lines of existing recordings stop matching.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(std::string_view b) {
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
};

const char* PointerWord(PointerKind k) {
    switch (k) {
        case PointerKind::Down:
            return "down";
        case PointerKind::Move:
            return "move";
        case PointerKind::Up:
            return "up";
        case PointerKind::Cancel:
            return "cancel";
    }
    return "down";
}

std::string ToHexBytes(std::string_view b) {
    static const char* d = "0123456789abcdef";
    std::string out;
    out.reserve(b.size() * 2);
    for (unsigned char c : b) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

bool FromHexBytes(std::string_view h, std::string& out) {
    if (h.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < h.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(h.data() + i, h.data() + i + 2, v, 16);
        // from_chars stops quietly at the first character that is no digit, so 4g would read as 4;
        // comparing p with the end of the pair turns that into a failure.
        if (ec != std::errc() || p != h.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// Reads a whole word as an integer. The end check makes 12x fail instead of giving 12, and a
// number too large for T fails as well.
template <class T>
bool Num(const std::string& s, T& out, int base = 10) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}
bool Num(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The SDL events that are input to the game; mouse and finger events are recorded as pointer events, in
// screen fractions, so a window session replays on a screen of another size.
bool Recordable(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key is one down and one up line however long it is
            // held.
            return e.key.repeat == 0;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED;
        default:
            return false;
    }
}

std::string EventLine(const RecordedEvent& r) {
    const std::string f = std::to_string(r.frame);
    char buf[160];
    if (r.kind == RecordedEvent::Kind::FrameTime) {
        // The frame time goes out as the bits of the float, so the replay gets exactly the same
        // value with no decimal rounding: 1/60 is written as 3c888889.
        std::snprintf(buf, sizeof buf, "dt %s %08x", f.c_str(), std::bit_cast<std::uint32_t>(r.dt));
        return buf;
    }
    if (r.kind == RecordedEvent::Kind::Pointer) {
        std::snprintf(buf, sizeof buf, "pointer %s %s %d %.9g %.9g", f.c_str(), PointerWord(r.pointer),
                      r.pointerId, static_cast<double>(r.at.x), static_cast<double>(r.at.y));
        return buf;
    }
    const SDL_Event& e = r.sdl;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return "key " + f + (e.type == SDL_KEYDOWN ? " down " : " up ") +
                   std::to_string(e.key.keysym.scancode);
        case SDL_CONTROLLERDEVICEADDED:
            return "pad " + f + " added " + std::to_string(e.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED:
            return "pad " + f + " removed " + std::to_string(e.cdevice.which);
        case SDL_CONTROLLERAXISMOTION:
            return "pad " + f + " axis " + std::to_string(e.caxis.which) + " " +
                   std::to_string(e.caxis.axis) + " " + std::to_string(e.caxis.value);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return "pad " + f + " button " + std::to_string(e.cbutton.which) + " " +
                   std::to_string(e.cbutton.button) + (e.type == SDL_CONTROLLERBUTTONDOWN ? " down" : " up");
        case SDL_WINDOWEVENT:
            return "window " + f + " " + std::to_string(e.window.event);
        default:
            return {};
    }
}

// One event line (without its frame's check); false when the words do not make an event.
bool ParseEvent(const std::vector<std::string>& w, RecordedEvent& r) {
    // w must hold at least one word, as this is read before the size check; LoadRecording skips
    // blank lines first. Frames count from 1, so frame 0 is refused.
    const std::string& k = w[0];
    if (w.size() < 3 || !Num(w[1], r.frame) || r.frame < 1) return false;
    SDL_Event& e = r.sdl;
    e = SDL_Event{};
    if (k == "dt" && w.size() == 3) {
        std::uint32_t bits = 0;
        if (!Num(w[2], bits, 16)) return false;
        r.kind = RecordedEvent::Kind::FrameTime;
        r.dt = std::bit_cast<float>(bits);
        // Zero and negative times are refused, and so are NaN bits, which fail both comparisons.
        return r.dt > 0 && r.dt < 10;
    }
    if (k == "pointer" && w.size() == 6) {
        r.kind = RecordedEvent::Kind::Pointer;
        const std::string& p = w[2];
        r.pointer = p == "down"   ? PointerKind::Down
                    : p == "move" ? PointerKind::Move
                    : p == "up"   ? PointerKind::Up
                                  : PointerKind::Cancel;
        // The selection above turns an unknown word into Cancel, so this check has to follow
        // before the event is accepted.
        if (p != "down" && p != "move" && p != "up" && p != "cancel") return false;
        return Num(w[3], r.pointerId) && Num(w[4], r.at.x) && Num(w[5], r.at.y);
    }
    if (k == "key" && w.size() == 4) {
        int code = 0;
        if ((w[2] != "down" && w[2] != "up") || !Num(w[3], code) || code <= 0 || code >= SDL_NUM_SCANCODES)
            return false;
        e.type = w[2] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = w[2] == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(code);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        return true;
    }
    if (k == "window" && w.size() == 3) {
        int ev = 0;
        e.type = SDL_WINDOWEVENT;
        if (!Num(w[2], ev) || ev < 0 || ev > 255) return false;
        e.window.event = static_cast<Uint8>(ev);
        return true;
    }
    if (k == "pad" && w.size() >= 4) {
        int which = 0;
        const std::string& what = w[2];
        if (!Num(w[3], which)) return false;
        if ((what == "added" || what == "removed") && w.size() == 4) {
            e.type = what == "added" ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = which;
            return true;
        }
        int a = 0, b = 0;
        // The value is held to the Sint16 range: 40000 would otherwise become -25536 in the cast
        // below.
        if (what == "axis" && w.size() == 6 && Num(w[4], a) && Num(w[5], b) && b >= -32768 && b <= 32767) {
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = which;
            e.caxis.axis = static_cast<Uint8>(a);
            e.caxis.value = static_cast<Sint16>(b);
            return true;
        }
        if (what == "button" && w.size() == 6 && Num(w[4], a) && (w[5] == "down" || w[5] == "up")) {
            e.type = w[5] == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = which;
            e.cbutton.button = static_cast<Uint8>(a);
            e.cbutton.state = w[5] == "down" ? SDL_PRESSED : SDL_RELEASED;
            return true;
        }
    }
    return false;
}
}  // namespace

// Replaces the engine's clock with one driven by the engine's own time: with startSeconds 1000, it
// reads 1002.5 when 2.5 seconds have passed since startup. The function keeps a reference to
// engine, so it must not be called once that engine is gone.
void FixClock(Engine& engine, std::int64_t startSeconds) {
    engine.clock = [&engine, startSeconds] {
        auto start = std::chrono::system_clock::time_point(std::chrono::seconds(startSeconds));
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(engine.time().realtimeSinceStartup()));
    };
}

std::string Hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Hashes the relative path and the contents of the regular files, subfolders included. Errors go
// into ec rather than exceptions: a folder that cannot be opened gives an empty list and so the
// hash's start value, and a file that ReadAll does not return adds only its path.
std::uint64_t DataDigest(const std::string& resourceFolder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(resourceFolder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no defined order; without the sort the same data could give
    // different digests on two machines.
    std::sort(files.begin(), files.end());
    Fnv h;
    for (const auto& f : files) {
        h.Bytes(fs::relative(f, resourceFolder, ec).generic_string());
        if (auto bytes = Files::ReadAll(f.string())) h.Bytes(*bytes);
    }
    return h.h;
}

std::vector<std::pair<std::string, std::string>> ReadSaves(const std::string& dataFolder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        const bool save = name == "prefs.json" || name.ends_with(".voP") || name.ends_with(".voP.bak");
        if (!save) continue;
        if (auto bytes = Files::ReadAll(entry.path().string())) out.emplace_back(name, *bytes);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<Recording> LoadRecording(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    Recording r;
    std::string raw;
    int line = 0;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    std::int64_t lastFrame = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (line == 1) {
            if (raw != kMagic)
                return fail("not a recording of this program (no \"" + std::string(kMagic) + "\")");
            continue;
        }
        if (w.empty()) continue;
        if (r.ended) return fail("nothing may follow the end line");
        const std::string& k = w[0];
        // A header line whose numbers do not parse falls past its continue, down to ParseEvent,
        // which knows none of these words, so the line is reported as unreadable.
        if (k == "seed" && w.size() == 2 && Num(w[1], r.seed)) continue;
        if (k == "data" && w.size() == 2 && Num(w[1], r.dataDigest, 16)) continue;
        if (k == "clock" && w.size() == 2 && Num(w[1], r.clock)) continue;
        if (k == "screen" && w.size() == 3 && Num(w[1], r.width) && Num(w[2], r.height) && r.width > 0 &&
            r.height > 0 && r.width <= 16384 && r.height <= 16384)
            continue;
        // An empty save is written without a hex word, so two words are valid too and give empty
        // bytes.
        if (k == "save" && (w.size() == 3 || w.size() == 2)) {
            std::string bytes;
            const std::string& name = w[1];
            if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                name.starts_with("."))
                return fail("a save file name must be a plain file name, not " + name);
            if (w.size() == 3 && !FromHexBytes(w[2], bytes))
                return fail("the bytes of save " + name + " are not hex");
            r.saves.emplace_back(name, bytes);
            continue;
        }
        if (k == "end") {
            // frames may equal the last event's frame but not be below it, or the replay would
            // reach its end with events still unsent.
            if (w.size() != 3 || !Num(w[1], r.frames) || !Num(w[2], r.digest, 16) || r.frames < lastFrame)
                return fail(
                    "the end line wants the frame count (at least the last event's frame) and the digest");
            r.ended = true;
            continue;
        }
        RecordedEvent ev;
        if (!ParseEvent(w, ev)) return fail("cannot read \"" + raw + "\"");
        // The replayer goes through the list once and stops at the first later frame, so an event
        // out of order would be held back behind that one. Equal frames are fine and keep their
        // file order.
        if (ev.frame < lastFrame)
            return fail("frame " + w[1] + " comes after frame " + std::to_string(lastFrame));
        lastFrame = ev.frame;
        r.events.push_back(ev);
    }
    if (line == 0) return fail("is empty");
    if (!r.ended) return fail("has no end line (the recording session did not finish)");
    return r;
}

// Hooks into two sources: the SDL hub for keys, pads and window changes, and the EventSystem for
// pointers. Both callbacks capture this, so the recorder must stay at its address while it
// listens, and the destructor takes them out again.
InputRecorder::InputRecorder(Engine& eng, std::string path, Recording start)
    : engine(eng), file(std::move(path)), rec(std::move(start)) {
    sdlListener = SdlEvents::Of(engine).Add([this](const SDL_Event& e) { OnSdl(e); });
    if (auto* es = engine.GetSystem<EventSystem>())
        es->onPointerQueued = [this](PointerKind kind, int id, Vector2 screen) {
            RecordedEvent r;
            r.frame = frame;
            r.kind = RecordedEvent::Kind::Pointer;
            r.pointer = kind;
            r.pointerId = id;
            const Vector2 size = engine.GetSystem<EventSystem>()->screenSize();
            // Divided by the screen size at the moment of the event: x 960 on a 1920 wide screen
            // is stored as 0.5 and replays as 640 on a 1280 wide one.
            r.at = {screen.x / size.x, screen.y / size.y};
            rec.events.push_back(r);
        };
}

InputRecorder::~InputRecorder() {
    SdlEvents::Of(engine).Remove(sdlListener);
    if (auto* es = engine.GetSystem<EventSystem>()) es->onPointerQueued = nullptr;
}

void InputRecorder::OnSdl(const SDL_Event& e) {
    if (!Recordable(e)) return;
    RecordedEvent r;
    r.frame = frame;
    r.sdl = e;
    rec.events.push_back(r);
}

void InputRecorder::BeforeFrame(Engine&, FrameInfo& info) {
    frame = info.frame;
    // Only changes are written, so a steady rate needs one dt line for the whole run. lastDt
    // starts at -1, which no real frame time equals, so the first frame writes one.
    if (info.dt != lastDt) {
        RecordedEvent r;
        r.frame = frame;
        r.kind = RecordedEvent::Kind::FrameTime;
        r.dt = info.dt;
        rec.events.push_back(r);
        lastDt = info.dt;
    }
}

// Has to run after the last frame, because the state digest taken here is what the replay compares
// after frame framesRun. The end line goes last, as LoadRecording refuses records after it.
int InputRecorder::Finish(Engine& eng, std::int64_t framesRun) {
    std::string out = std::string(kMagic) + "\n";
    out += "seed " + std::to_string(rec.seed) + "\n";
    out += "data " + Hex(rec.dataDigest) + "\n";
    out += "screen " + std::to_string(rec.width) + " " + std::to_string(rec.height) + "\n";
    out += "clock " + std::to_string(rec.clock) + "\n";
    for (const auto& [name, bytes] : rec.saves) out += "save " + name + " " + ToHexBytes(bytes) + "\n";
    for (const auto& e : rec.events) out += EventLine(e) + "\n";
    const std::uint64_t digest = eng.StateHash();
    out += "end " + std::to_string(framesRun) + " " + Hex(digest) + "\n";
    auto result = Files::WriteAtomic(file, out);
    if (!result) {
        std::fprintf(stderr, "stillhouse: the recording cannot be written: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("recorded %lld frames to %s, digest %s\n", static_cast<long long>(framesRun), file.c_str(),
                Hex(digest).c_str());
    return exitCode;
}

void InputReplayer::BeforeFrame(Engine& engine, FrameInfo& info) {
    // Sends what is due up to this frame, in list order. The index only moves forward, so an event
    // is delivered once; <= also picks up events of frames that were passed over.
    for (; next < rec.events.size() && rec.events[next].frame <= info.frame; ++next) {
        const RecordedEvent& r = rec.events[next];
        if (r.kind == RecordedEvent::Kind::FrameTime)
            dt = r.dt;
        else if (r.kind == RecordedEvent::Kind::Pointer) {
            if (auto* es = engine.GetSystem<EventSystem>()) {
                const Vector2 size = es->screenSize();
                es->InjectPointer(r.pointer, r.pointerId, {r.at.x * size.x, r.at.y * size.y});
            }
        } else
            SdlEvents::Of(engine).Dispatch(r.sdl);
    }
    // Set after the loop, so a dt line of this very frame already counts. With no new dt line the
    // last value stays, which matches the recorder writing changes only.
    info.dt = dt;
}

void InputReplayer::AfterFrame(Engine& engine, const FrameInfo& info) {
    // The two digests can match only at the same point of play, so nothing is compared before the
    // recorded frame count is reached.
    if (info.frame < rec.frames) return;
    compared = true;
    finished = true;
    const std::uint64_t digest = engine.StateHash();
    if (digest == rec.digest) {
        std::printf("replay: %lld frames, digest %s, as recorded\n", static_cast<long long>(rec.frames),
                    Hex(digest).c_str());
        return;
    }
    std::fprintf(stderr, "replay of %s drifted: digest %s after frame %lld, the recording ended with %s\n",
                 file.c_str(), Hex(digest).c_str(), static_cast<long long>(rec.frames),
                 Hex(rec.digest).c_str());
    exitCode = 1;
}

int InputReplayer::Finish(Engine& engine, std::int64_t framesRun) {
    // Without a comparison the run ended early, which counts as a failure even if no difference
    // was seen.
    if (!compared) {
        std::fprintf(
            stderr,
            "replay of %s stopped after frame %lld, before the recorded end at frame %lld (digest %s)\n",
            file.c_str(), static_cast<long long>(framesRun), static_cast<long long>(rec.frames),
            Hex(engine.StateHash()).c_str());
        return 1;
    }
    return exitCode;
}

}  // namespace sh
