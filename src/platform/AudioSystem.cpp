#include "platform/AudioSystem.h"

// The loopback entry points are exported by OpenAL Soft itself.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SynthBank.h"

namespace sh {

namespace {
// Both devices mix through OpenAL Soft's output limiter: however many loud sounds meet (a monster's roar
// over a door, a blow and the footsteps), the sum is held under full scale instead of being cut off at the
// speaker or in a capture. Below full scale the limiter leaves the mix untouched.
std::shared_ptr<AudioDevice> OpenDefault(std::string& name) {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) return nullptr;
    const ALCchar* deviceName = alcGetString(d, ALC_DEVICE_SPECIFIER);
    name = deviceName ? deviceName : "the default device";
    ALCint attrs[] = {ALC_MONO_SOURCES, 256, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c) {
        alcCloseDevice(d);
        return nullptr;
    }
    ALCint freq = 44100;
    alcGetIntegerv(d, ALC_FREQUENCY, 1, &freq);
    return std::make_shared<AudioDevice>(d, c, false, freq);
}

std::shared_ptr<AudioDevice> OpenLoopback(int frequency, std::string& why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "the OpenAL library has no loopback device";
        return nullptr;
    }
    ALCdevice* d = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!d) {
        why = "the loopback device did not open";
        return nullptr;
    }
    if (!alcIsRenderFormatSupportedSOFT(d, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(d);
        why = "the loopback device cannot render 32-bit float stereo";
        return nullptr;
    }
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      frequency,
                      ALC_MONO_SOURCES,
                      256,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      ALC_OUTPUT_LIMITER_SOFT,
                      ALC_TRUE,
                      0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c) {
        alcCloseDevice(d);
        why = "the loopback context did not open";
        return nullptr;
    }
    return std::make_shared<AudioDevice>(d, c, true, frequency);
}
}  // namespace

AudioSystem::AudioSystem(Engine& e, AudioOptions options) : engine(e), opts(options) {
    // One line always says where the sound goes, so a silent game can be told from a broken one.
    std::string deviceName;
    if (!opts.forceLoopback && !engine.headless()) dev = OpenDefault(deviceName);
    if (dev)
        engine.log().Info("audio: playing through " + deviceName);
    else {
        std::string why;
        dev = OpenLoopback(opts.mixFrequency, why);
        if (!dev)
            engine.log().Warning("audio: " + why + "; the game plays without sound");
        else if (engine.headless() && !opts.forceLoopback)
            engine.log().Info("audio: headless; sound is mixed silently through the loopback device");
        else if (!opts.forceLoopback)
            engine.log().Info("audio: no sound device; playing silently through the loopback device");
    }
    if (!dev) return;
    dev->MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, 0, 0, 0);
}

AudioSystem::~AudioSystem() {
    // The engine removes the scene (and so every source) before its systems.
    sources.clear();
    clips.clear();
}

AudioClipPtr AudioSystem::CreateClip(std::string name, std::vector<std::int16_t> pcm, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate, dev);
}

DataErrors AudioSystem::LoadSounds(const std::string& folder) {
    std::string dir = folder.empty() ? Files::Join(engine.resourceFolder(), "sounds") : folder;
    SoundBankStats stats;
    auto rendered = LoadSoundFolder(dir, &stats);
    if (!rendered) return rendered.errors;
    lastSynthesisSeconds = stats.synthesisSeconds;
    for (auto& r : *rendered) clips[r.name] = CreateClip(r.name, std::move(r.pcm), r.sampleRate);
    return {};
}

AudioClipPtr AudioSystem::GetClip(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioSystem::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : clips) out.push_back(k);
    return out;
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    std::vector<float> out;
    if (!loopback() || frames <= 0) return out;
    out.resize(static_cast<std::size_t>(frames) * 2);
    dev->MakeCurrent();
    MixLoopback(out.data(), frames);
    return out;
}

void AudioSystem::MixLoopback(float* out, int frames) {
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(dev->device), out, frames);
    // The limiter holds float output at full scale give or take a rounding step; a hair of headroom keeps
    // every sample strictly inside, so a capture is never cut.
    constexpr float kHeadroom = 0.98f;
    for (float* s = out; s != out + static_cast<std::ptrdiff_t>(frames) * 2; ++s) *s *= kHeadroom;
}

void AudioSystem::Register(AudioSource* s) {
    sources.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) {
    std::erase(sources, s);
}

void AudioSystem::NoteStart(const AudioSource& s) {
    if (!capturing || !s.clip() || !dev) return;
    cues.push_back({static_cast<double>(capture.size()) / 2.0 / dev->frequency, s.clip()->name(), s.volume(),
                    s.spatial()});
}

void AudioSystem::UpdateListener() {
    Camera* cam = listenerCamera.get();
    if (!cam || !cam->isActiveAndEnabled() || !cam->isMain) {
        listenerCamera.reset();
        for (Camera* c : engine.scene().FindObjectsOfType<Camera>())
            if (c->isMain && c->isActiveAndEnabled()) {
                listenerCamera = c;
                break;
            }
        cam = listenerCamera.get();
    }
    if (!cam) return;
    Vector3 p = cam->transform().position();
    alListener3f(AL_POSITION, p.x, p.y, 0.f);
}

void AudioSystem::FrameUpdate() {
    if (!dev) return;
    dev->MakeCurrent();
    UpdateListener();
    for (AudioSource* s : sources) s->SyncPosition();
    if (loopback() && opts.renderEachFrame) {
        // Keep the mix in step with real time so sources end when they would on a speaker.
        renderDebt += static_cast<double>(engine.time().unscaledDeltaTime()) * dev->frequency;
        auto frames = static_cast<int>(renderDebt);
        if (frames <= 0) return;
        renderDebt -= frames;
        scratch.resize(static_cast<std::size_t>(frames) * 2);
        MixLoopback(scratch.data(), frames);
        if (capturing) capture.insert(capture.end(), scratch.begin(), scratch.end());
    }
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (!dev || dev->loopback) return;  // the loopback device is silent and mixes only when asked
    auto* device = static_cast<ALCdevice*>(dev->device);
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    auto fn = reinterpret_cast<PauseFn>(
        alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(device);
}

}  // namespace sh
