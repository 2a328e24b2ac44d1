// Sound: start-up synthesis of every shipped recipe, and the per-frame cost of 16 playing, moving sources
// through the audio system compared with moving the same OpenAL sources by hand and rendering them.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SynthBank.h"

namespace {

const std::vector<sh::synth::Recipe>& ShippedRecipes() {
    static const auto recipes = [] {
        auto r = sh::LoadRecipeFolder(STILLHOUSE_DEFAULT_DATA_DIR "/sounds");
        if (!r) throw std::runtime_error(sh::FormatDataErrors(r.errors));
        return *r;
    }();
    return recipes;
}

// All recipes spread over the cores, as at start-up.
void BM_SynthesiseAll(benchmark::State& state) {
    const auto& recipes = ShippedRecipes();
    std::size_t samples = 0;
    for (auto _ : state) {
        auto out = sh::RenderAll(recipes);
        samples = 0;
        for (const auto& r : out) samples += r.pcm.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["recipes"] = static_cast<double>(recipes.size());
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / 22050.0;
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// One core, as on a phone that gives us one.
void BM_SynthesiseAllOneCore(benchmark::State& state) {
    const auto& recipes = ShippedRecipes();
    for (auto _ : state)
        for (const auto& r : recipes) benchmark::DoNotOptimize(sh::synth::Render(r));
}
BENCHMARK(BM_SynthesiseAllOneCore)->Unit(benchmark::kMillisecond);

struct SixteenSources {
    std::string dir = (std::filesystem::temp_directory_path() / "stillhouse-bench-audio").string();
    std::unique_ptr<sh::Engine> engine;
    sh::AudioSystem* audio = nullptr;
    std::vector<sh::AudioSource*> sources;

    SixteenSources() {
        sh::EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.echoLog = false;
        engine = std::make_unique<sh::Engine>(o);
        sh::AudioOptions ao;
        ao.forceLoopback = true;
        ao.renderEachFrame = true;
        audio = &engine->AddSystem<sh::AudioSystem>(*engine, ao);
        engine->scene().CreateGameObject("camera")->AddComponent<sh::Camera>();
        std::vector<std::int16_t> pcm(22050 * 2);
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
        auto clip = audio->CreateClip("tone", pcm, 22050);
        for (int i = 0; i < 16; ++i) {
            auto* s = engine->scene().CreateGameObject("s")->AddComponent<sh::AudioSource>();
            s->SetClip(clip);
            s->SetLoop(true);
            s->SetSpatial(i % 4 != 0);
            s->transform().SetPosition({static_cast<float>(i - 8), static_cast<float>(i % 3), 0});
            s->Play();
            sources.push_back(s);
        }
        engine->Frame(1.f / 60);  // sets the frame time the audio system renders
    }
    void Move(int frame) {
        for (std::size_t i = 0; i < sources.size(); ++i)
            sources[i]->transform().SetPosition(
                {std::sin(frame * 0.01f + i) * 8, static_cast<float>(i % 3), 0});
    }
    // The same moves made straight on the OpenAL sources, then the render.
    void BareRender(std::vector<float>& buf, int frame) {
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i]->spatial())
                alSource3f(sources[i]->alSource(), AL_POSITION, std::sin(frame * 0.01f + i) * 8,
                           static_cast<float>(i % 3), 0);
        alcRenderSamplesSOFT(static_cast<ALCdevice*>(audio->device()->device), buf.data(), 735);
    }
};

void BM_MixBareLoopback16(benchmark::State& state) {
    SixteenSources w;
    std::vector<float> buf(735 * 2);
    int frame = 0;
    for (auto _ : state) w.BareRender(buf, ++frame);
}
BENCHMARK(BM_MixBareLoopback16)->Unit(benchmark::kMicrosecond);

// Moving sources, listener and render, as each frame does.
void BM_MixAudioSystem16(benchmark::State& state) {
    SixteenSources w;
    int frame = 0;
    for (auto _ : state) {
        w.Move(++frame);
        w.audio->FrameUpdate();
    }
}
BENCHMARK(BM_MixAudioSystem16)->Unit(benchmark::kMicrosecond);

// The two above, interleaved on one device so they see the same machine state; goal: ratio at most 1.2.
void BM_MixRatio(benchmark::State& state) {
    SixteenSources w;
    std::vector<float> buf(735 * 2);
    using clock = std::chrono::steady_clock;
    clock::duration bare{}, system{};
    int frame = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        w.BareRender(buf, ++frame);
        auto t1 = clock::now();
        w.Move(++frame);  // a different place, so both halves really move their sources
        w.audio->FrameUpdate();
        auto t2 = clock::now();
        bare += t1 - t0;
        system += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(system.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_MixRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
