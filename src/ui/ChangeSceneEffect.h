#pragma once
// A full-screen cover that fades to opaque, lets the caller switch what lies under it, and fades back. It
// counts real time, so it also covers while the game is paused.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Image;

class ChangeSceneEffect : public Component {
public:
    Ref<Image> image;  // the cover; the image on this object when left empty

    // Covers in `duration` seconds, calls `fullBlindCallback` once fully covered, uncovers in `duration1`
    // seconds. Input under the cover is blocked until it is half gone.
    void Play(float duration, float duration1, std::function<void()> fullBlindCallback = {});
    bool playing() const { return isPlaying; }

    void Awake() override;

private:
    Task play(float duration, float duration1, std::function<void()> fullBlindCallback);
    void SetAlpha(float a);
    bool isPlaying = false;
};

}  // namespace sh
