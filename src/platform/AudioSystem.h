#pragma once
// Sound output on OpenAL Soft. Opens the default device; with none (no sound card, CI) or in a headless
// engine it opens the loopback device and renders it silently each frame, so sources play, advance and end
// exactly as they would on speakers. The main camera is the listener. Also holds the game's clips,
// synthesised at start-up from the recipes in the data folder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Camera;

struct AudioOptions {
    // Loopback even with a sound card (tests, benchmarks, headless tools).
    bool forceLoopback = false;
    int mixFrequency = 44100;  // Hz, loopback only
    // Loopback only: render the frame's worth of samples in FrameUpdate (and throw them away).
    bool renderEachFrame = true;
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine, AudioOptions options = {});
    ~AudioSystem() override;

    bool loopback() const { return dev && dev->loopback; }
    const std::shared_ptr<AudioDevice>& device() const { return dev; }

    AudioClipPtr CreateClip(std::string name, std::vector<std::int16_t> pcm, int sampleRate);

    // Synthesises every recipe under the resource folder's sounds/ (or `folder`). What is wrong with the
    // recipes when they cannot be used (nothing is loaded then); empty when every clip is ready.
    DataErrors LoadSounds(const std::string& folder = {});
    // A loaded clip by recipe name, or null.
    AudioClipPtr GetClip(const std::string& name) const;
    std::vector<std::string> ClipNames() const;
    // Seconds the last LoadSounds spent synthesising (0 when it read the cache).
    double lastSynthesisSeconds = 0;

    // Loopback only: mixes `frames` stereo frames now and returns them interleaved (left, right), in [-1, 1].
    std::vector<float> RenderSamples(int frames);

    // Loopback only: keeps every frame's mix (stereo, interleaved, [-1, 1]) from now on, so a headless
    // run can be listened to afterwards.
    void StartCapture() { capturing = true; }
    const std::vector<float>& captured() const { return capture; }
    // While capturing: each clip a source started, where it starts in the captured mix, so what is heard
    // in the file can be named.
    struct CaptureCue {
        double seconds = 0;
        std::string clip;
        float volume = 1;
        bool spatial = false;
    };
    const std::vector<CaptureCue>& capturedCues() const { return cues; }

    void FrameUpdate() override;
    // In the background the device stops mixing (nothing plays on), and picks up where it was on return.
    void OnApplicationPause(bool paused) override;

    // AudioSource use.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void NoteStart(const AudioSource& s);
    std::size_t sourceCount() const { return sources.size(); }

private:
    void UpdateListener();
    // Loopback only: mixes `frames` stereo frames into `out`.
    void MixLoopback(float* out, int frames);

    Engine& engine;
    AudioOptions opts;
    std::shared_ptr<AudioDevice> dev;
    std::map<std::string, AudioClipPtr> clips;
    std::vector<AudioSource*> sources;
    Ref<Camera> listenerCamera;
    double renderDebt = 0;
    std::vector<float> scratch;
    bool capturing = false;
    std::vector<float> capture;
    std::vector<CaptureCue> cues;
};

}  // namespace sh
