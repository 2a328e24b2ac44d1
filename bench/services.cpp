// Analytics under load: the shipped game's frames while 1,000 events go to disk. The events are handed to
// the line writer thread, so the worst frame should stay far below the 4 ms budget set for it; the bare
// synchronous append of the same lines is measured beside it as the ratio's base.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "GameBench.h"
#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "services/FirebaseManager.h"

namespace sh::bench {
namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// 1,000 events over 10 frames of the shipped game (100 a frame, as a burst of ad and death events would).
void BM_WorstFrameWhile1000EventsAreWritten(benchmark::State& state) {
    GameBench b("bench-events");
    b.MakeShippedGame();
    FirebaseManager* fb = FirebaseManager::Of(*b.engine);
    LineWriter* writer = LineWriter::Of(*b.engine);
    // The same frames with no events, so the events' own share can be told apart.
    double quiet = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        b.Frame();
        quiet = std::max(quiet, Ms(std::chrono::steady_clock::now() - t0));
    }
    double worst = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 10; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 100; ++i)
                fb->LogEvent("player_die", {{"causedby", std::string("RoomMonster_Rush")},
                                            {"roomName", std::string("hall_a1(Clone)")}});
            b.Frame();
            worst = std::max(worst, Ms(std::chrono::steady_clock::now() - t0));
        }
        state.PauseTiming();
        writer->WaitAll();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_quiet_frame_ms"] = quiet;
}
BENCHMARK(BM_WorstFrameWhile1000EventsAreWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same 1,000 lines appended on the calling thread: what a frame would pay without the writer.
void BM_Bare1000Appends(benchmark::State& state) {
    GameBench b("bench-bare");
    const std::string path = Files::Join(b.dir, "bare.jsonl");
    const std::string line =
        std::string("{\"event\":\"player_die\",\"params\":{\"causedby\":\"RoomMonster_Rush\",") +
        "\"roomName\":\"hall_a1(Clone)\"},\"time\":1.0}";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            std::ofstream out(path, std::ios::app);
            out << line << '\n';
        }
    }
}
BENCHMARK(BM_Bare1000Appends)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace sh::bench
