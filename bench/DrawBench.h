#pragma once
// A headless engine that draws offscreen with the software renderer, over a folder of its own, and the loop
// the render benchmarks share: the renderer's frame against the bare replay of its draw list (BareDraw),
// timed frame by frame in alternation, medians in milliseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BareDraw.h"
#include "FrameRatio.h"
#include "TempFolder.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sh::bench {

struct DrawBench {
    TempFolder folder;
    std::unique_ptr<Engine> engine;
    Display* display = nullptr;
    Renderer* renderer = nullptr;

    // `ownAssets`: the assets are made in the folder (and not read from the shipped ones).
    DrawBench(const std::string& tag, int w, int h, bool ownAssets) : folder("bench-" + tag) {
        EngineOptions o;
        o.headless = true;
        o.dataDir = folder.path;
        if (ownAssets) o.assetDir = folder.path;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        renderer = &AddOffscreenRenderer(*engine, w, h);
        display = engine->GetSystem<Display>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
    }

    // The renderer's frame against `bare`: medians (every frame draws the same), in milliseconds.
    void TimeAgainst(benchmark::State& state, BareDraw& bare) {
        FrameRatio frames;
        for (auto _ : state)
            frames.Time([&] { renderer->Render(); }, [&] { bare.Draw(renderer->sdl(), display->offscreenSurface()); });
        frames.Report(state, "renderer_ms", "bare_ms", FrameRatio::Summary::Median, 1e-3);
    }
};

}  // namespace sh::bench
