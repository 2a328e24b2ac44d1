#pragma once
// A full-screen cover that fades to opaque, switches what lies under it (one of the level's root scenes, or
// whatever the caller does), and fades back. Covering counts real time, so it covers while the game is
// paused; uncovering counts game time, so a paused game stays hidden until it runs again.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Image;
class GameObject;

class ChangeSceneEffect : public Component {
public:
    Ref<Image> image;  // the cover; the image on this object when left empty
    // The switchable roots: 0 the loading screen, 1 the game. Filled by start-up (they are separate roots).
    std::vector<Ref<GameObject>> scenes;
    int currentSceneId = 0;

    // Covers in 1 s, shows scenes[sceneId] in place of the current one, uncovers in 1 s.
    void LoadScene(int sceneId);
    // Covers in `duration` seconds, calls `fullBlindCallback` once fully covered, uncovers in `duration1`
    // seconds. Input under the cover is blocked until it is half gone.
    void Play(float duration, float duration1, std::function<void()> fullBlindCallback = {});
    bool playing() const { return isPlaying; }

    void Awake() override;

private:
    Task play(float duration, float duration1, std::function<void()> fullBlindCallback);
    void SwitchTo(int sceneId);
    void SetAlpha(float a, bool blocking);
    bool isPlaying = false;
};

}  // namespace sh
