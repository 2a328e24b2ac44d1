#pragma once
// The comparison most benchmarks make: our frame against the bare primitives it boils down to, both timed
// frame by frame in one run, in alternation (each goes first every other frame, so neither always inherits
// the other's cache state), on the thread's own CPU clock (a shared machine's other work does not count).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sh::bench {

// The CPU time this thread has used, in microseconds.
inline double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct FrameRatio {
    std::vector<double> ours, bare;  // microseconds a frame

    // One frame of each.
    template <class Ours, class Bare>
    void Time(Ours&& oursFrame, Bare&& bareFrame) {
        const bool oursFirst = (ours.size() & 1) == 0;
        const double t0 = ThreadMicros();
        if (oursFirst)
            oursFrame();
        else
            bareFrame();
        const double t1 = ThreadMicros();
        if (oursFirst)
            bareFrame();
        else
            oursFrame();
        const double t2 = ThreadMicros();
        ours.push_back(oursFirst ? t1 - t0 : t2 - t1);
        bare.push_back(oursFirst ? t2 - t1 : t1 - t0);
    }

    // Means where a rare costly frame (a path asked for every 30th) is the point of the comparison; medians
    // where every frame does the same work and a stray slow one is noise. `scale` turns microseconds into
    // the unit the counter names say.
    enum class Summary { Mean, Median };
    void Report(benchmark::State& state, const std::string& oursName, const std::string& bareName,
                Summary how, double scale = 1) const {
        const double mo = how == Summary::Mean ? Mean(ours) : Median(ours);
        const double mb = how == Summary::Mean ? Mean(bare) : Median(bare);
        state.counters[oursName] = mo * scale;
        state.counters[bareName] = mb * scale;
        state.counters["ratio"] = mb > 0 ? mo / mb : 0;
    }
};

}  // namespace sh::bench
