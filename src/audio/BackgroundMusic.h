#pragma once
// The game's music: one tune at a time, changed with a short fade-out and fade-in, played as a looping
// effect through the sound manager (so it follows the sound-effects setting).
#include <vector>

#include "core/Singleton.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class BackgroundMusic : public Singleton<BackgroundMusic> {
public:
    // The game data's chase and background tunes when left empty (taken in Awake).
    AudioClipPtr chaseClip;
    std::vector<AudioClipPtr> bgClips;
    Ref<AudioSource> audioSource;
    SequenceHandle changeIE;

    // Switches to `clip` unless it is already playing (even silently).
    void PlayMusic(const AudioClipPtr& clip);
    // Switches to a random background tune unless one is playing audibly.
    void PlayRandomBGMusic();
    void PlayChaseMusic();
    // Switches even if `clip` is already playing; a new change cuts the one under way.
    void changeMusic(const AudioClipPtr& clip);
    // Fades the current tune out over 1.5 s; it keeps playing silently.
    void EndMusic();

    // Seconds per full fade.
    Task IEchangeMusic(AudioClipPtr clip, float changeDuration);
    Task IEEndMusic(float changeDuration);

    void Awake() override;
};

}  // namespace sh
