#pragma once
// A music player on a piece of furniture: plays one of its tunes at random, looping, while its room is
// active, and picks another whenever the one playing stops.
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Ref.h"
#include "rooms/Furniture.h"

namespace sh {

class AudioSource;

class Mp3Player : public Furniture {
public:
    static constexpr float kVolume = 0.8f;
    static constexpr float kHearingDistance = 30;  // world units

    // Level data.
    bool playRndTime = false;  // the first tune starts at a random point of its first half
    std::vector<AudioClipPtr> musics;

    // Run time.
    Ref<AudioSource> audioSource;

    // Level data names the tunes by their sound recipes; an unknown name is logged and left out.
    void SetMusicNames(std::vector<std::string> names);

    bool CanInteract() const override { return false; }
    void Enable() override;
    void Disable() override;

    void OnEnable() override;
    void Update() override;

private:
    bool Playing() const;
    // Starts a tune unless one plays; at a random point of its first half when `rndTime`.
    void PlayRandomTune(bool rndTime);
};

}  // namespace sh
