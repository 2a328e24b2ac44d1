// Analytics under load: the shipped game's frames while 1,000 events go to disk. The events are handed to
// the line writer thread, so the worst frame should stay below the 4 ms budget set for it; the same frames
// with no events, and the bare synchronous append of the same lines, are measured beside it as bases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "GameBench.h"
#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/LineWriter.h"
#include "services/FirebaseManager.h"

namespace sh::bench {
namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Worst and median of a list of frame times.
struct FrameFigures {
    double worst = 0, median = 0;
};
FrameFigures Figures(std::vector<double> ms) {
    FrameFigures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.worst = ms.back();
    f.median = ms[ms.size() / 2];
    return f;
}

// 1,000 events over 10 frames of the shipped game (100 a frame, as a burst of ad and death events would),
// then 20 frames more while the writer thread is still putting them on disk: every one of these 30 frames
// counts, since a frame could wait on the writer in either part. A setting changes in every one of them
// too (a slider dragged), so the settings file goes to the same writer each frame.
void BM_WorstFrameWhile1000EventsAreWritten(benchmark::State& state) {
    GameBench b("bench-events");
    b.MakeShippedGame();
    FirebaseManager* fb = FirebaseManager::Of(*b.engine);
    LineWriter* writer = LineWriter::Of(*b.engine);
    // The same frames with no events, so the events' own share can be told apart.
    for (int frame = 0; frame < 60; ++frame) b.Frame();  // first frames load and build; not the measure
    std::vector<double> quiet;
    for (int frame = 0; frame < 300; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        b.Frame();
        quiet.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    std::vector<double> busy, logging;
    for (auto _ : state) {
        for (int frame = 0; frame < 30; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            if (frame < 10)
                for (int i = 0; i < 100; ++i)
                    fb->LogEvent("player_die", {{"causedby", std::string("RoomMonster_Rush")},
                                                {"roomName", std::string("hall_a1(Clone)")}});
            b.engine->prefs().SetInt("music_volume", 100 - frame);
            b.Frame();
            busy.push_back(Ms(std::chrono::steady_clock::now() - t0));
            if (frame < 10) logging.push_back(busy.back());
        }
        state.PauseTiming();
        writer->WaitAll();
        state.ResumeTiming();
    }
    const FrameFigures q = Figures(quiet), e = Figures(busy), l = Figures(logging);
    state.counters["worst_frame_ms"] = e.worst;
    state.counters["median_frame_ms"] = e.median;
    // The frames that log 100 events each.
    state.counters["median_logging_frame_ms"] = l.median;
    state.counters["worst_quiet_frame_ms"] = q.worst;
    state.counters["median_quiet_frame_ms"] = q.median;
}
BENCHMARK(BM_WorstFrameWhile1000EventsAreWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same 1,000 lines appended on the calling thread: what a frame would pay without the writer.
void BM_Bare1000Appends(benchmark::State& state) {
    GameBench b("bench-bare");
    const std::string path = Files::Join(b.folder.path, "bare.jsonl");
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
