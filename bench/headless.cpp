// Cost of fast headless play: a frame of the real start-up's game with the bot walking through the run (no
// drawing), against a bare engine frame of the game's systems; the same frames recorded, and replayed from
// that recording. The bot and the recording play a fixed seed for a fixed number of frames, so every
// variant plays the same frames. Goals: over 5,000 frames per second with the player walking (a release
// build); recording and replaying add under 2 % to a frame (`driver_share`: the share of the frame spent in
// the recorder or replayer itself).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "run/Bot.h"
#include "run/GameStartup.h"
#include "run/InputRecording.h"

namespace {

using namespace sh;

constexpr std::uint64_t kSeed = 1;
constexpr int kFrames = 5000;  // the bot is well into the run by then (rooms 4 to 6), not yet at its end

// The game as the program starts it headless, driven around each frame as the program's loop drives it.
struct Session {
    bench::TempFolder folder{"headless"};
    std::unique_ptr<Engine> engine;
    std::vector<std::unique_ptr<FrameDriver>> drivers;
    FrameDriver* timed = nullptr;  // the driver whose own time is measured
    double timedSeconds = 0;
    std::int64_t frame = 0;

    explicit Session(const Recording* start = nullptr) {
        if (start)
            for (const auto& [name, bytes] : start->saves)
                Files::WriteAtomic(Files::Join(folder.path, name), bytes);
        EngineOptions o;
        o.headless = true;
        o.dataDir = folder.path;
        o.seed = start ? start->seed : kSeed;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        StartupOptions so;
        so.headless = true;
        if (!StartGame(*engine, so).empty()) {
            engine.reset();
            return;
        }
        engine->drawFrames = false;
        FixClock(*engine, start ? start->clock : 0);
    }
    ~Session() {
        drivers.clear();  // the recorder lets go of the engine's event hub
        engine.reset();
    }
    void Frame() {
        FrameInfo info;
        info.frame = ++frame;
        for (auto& d : drivers) Call(*d, [&] { d->BeforeFrame(*engine, info); });
        engine->Frame(info.dt);
        for (auto& d : drivers) Call(*d, [&] { d->AfterFrame(*engine, info); });
    }
    template <class F>
    void Call(FrameDriver& d, F&& f) {
        if (&d != timed) return f();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        timedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Bot* AddBot() {
        BotOptions bo;
        bo.seed = kSeed;
        bo.printRooms = false;
        auto bot = std::make_unique<Bot>(bo);
        Bot* b = bot.get();
        drivers.push_back(std::move(bot));
        return b;
    }
};

Recording StartOf(Session& s) {
    Recording r;
    r.seed = kSeed;
    r.dataDigest = DataDigest(s.engine->resourceFolder());
    r.saves = ReadSaves(s.engine->dataFolder());
    return r;
}

void CountFps(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Plays a frame an iteration; `driver_share` is the timed driver's share of the whole.
void PlayTimed(benchmark::State& state, Session& s) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) s.Frame();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["driver_share"] = s.timedSeconds / total;
    CountFps(state);
}

// The game's systems with an empty scene: what every frame costs before any game object.
void BM_BareEngineFrame(benchmark::State& state) {
    bench::GameBench b("headless");
    for (auto _ : state) b.Frame();
    CountFps(state);
}
BENCHMARK(BM_BareEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BotFrame(benchmark::State& state) {
    Session s;
    if (!s.engine) return state.SkipWithError("the game did not start");
    s.AddBot();
    for (auto _ : state) s.Frame();
    CountFps(state);
}
BENCHMARK(BM_BotFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_BotFrameRecorded(benchmark::State& state) {
    Session s;
    if (!s.engine) return state.SkipWithError("the game did not start");
    const std::string file = s.folder.path + "/bench.rec";
    s.drivers.push_back(std::make_unique<InputRecorder>(*s.engine, file, StartOf(s)));
    s.timed = s.drivers.back().get();
    s.AddBot();
    PlayTimed(state, s);
}
BENCHMARK(BM_BotFrameRecorded)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The bot's frames played back from their recording: the same game work, the replayer instead of the bot.
void BM_ReplayFrame(benchmark::State& state) {
    std::string error;
    std::optional<Recording> rec;
    const bench::TempFolder keep("headless-rec");
    {
        Session s;
        if (!s.engine) return state.SkipWithError("the game did not start");
        const std::string file = keep.path + "/bench.rec";
        s.drivers.push_back(std::make_unique<InputRecorder>(*s.engine, file, StartOf(s)));
        s.AddBot();
        for (int i = 0; i < kFrames; ++i) s.Frame();
        for (auto& d : s.drivers) d->Finish(*s.engine, s.frame);
        rec = LoadRecording(file, error);
    }
    if (!rec) return state.SkipWithError(error.c_str());
    Session s(&*rec);
    if (!s.engine) return state.SkipWithError("the game did not start");
    s.drivers.push_back(std::make_unique<InputReplayer>("bench.rec", *rec));
    s.timed = s.drivers.back().get();
    PlayTimed(state, s);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
