#pragma once
// Plays one clip at a time, flat (centred, no fall-off) or positioned at its object with a linear fall-off
// from minDistance (full volume) to maxDistance (silence). Heard by the main camera. Without an audio
// system in the engine it keeps time on its own, silently, so game logic behaves the same.
#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace sh {

class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return currentClip; }
    // Stops the source if it was playing.
    void SetClip(AudioClipPtr c);
    float volume() const { return gain; }
    void SetVolume(float v);  // 0..1
    bool loop() const { return looping; }
    void SetLoop(bool v);
    // false: flat (centred, no fall-off); true: positioned at the object.
    bool spatial() const { return positioned; }
    void SetSpatial(bool v);
    // World units. Silent at and beyond maxDistance; full volume within minDistance.
    float maxDistance() const { return maxDist; }
    void SetMaxDistance(float d);
    float minDistance() const { return minDist; }
    void SetMinDistance(float d);
    // Play position in seconds.
    float time() const;
    void SetTime(float seconds);

    // True while playing, and while a delayed start is pending. A paused source is not playing.
    bool isPlaying() const;
    void Play();
    // Starts after `seconds` of real time (the sound clock does not follow the game's time scale).
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();

    // Copies the settings (not the clip or play state) of another source: pool clones.
    void CopySettingsFrom(const AudioSource& other);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Audio system use: follow the transform and keep the OpenAL state in step.
    void SyncPosition();
    unsigned alSource() const { return source; }

private:
    void ApplySpatial();
    void StartNow();
    void Release();

    AudioClipPtr currentClip;
    float gain = 1, maxDist = 24, minDist = 1;
    bool looping = false, positioned = false;
    float pendingDelay = -1;  // seconds until a delayed start, below 0 when none
    float pendingTime = 0;    // where the next Play starts
    // Own clock when there is no OpenAL source.
    bool emuPlaying = false, emuPaused = false;
    float emuTime = 0;

    AudioSystem* system = nullptr;
    std::shared_ptr<AudioDevice> device;
    unsigned source = 0;
    float lastX = 1e30f, lastY = 1e30f, lastZ = 1e30f;
};

}  // namespace sh
