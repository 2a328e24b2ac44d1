#pragma once
// A trigger area that plays its sound once, the first time a body walks into it, and may make the player
// jump.
#include <string>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;

class SoundTrigger : public Component {
public:
    bool is3d = true;
    AudioClipPtr clip;
    bool getScared = false;
    Ref<GameObject> soundPos;  // where a positioned sound plays; this object when empty
    bool triggered = false;
    // The scare; when empty, the run's player takes it (GetScared towards its look direction, after
    // 0.05 s, without jumping back).
    Callback scarePlayer;

    // Level data names the clip by its sound recipe; an unknown name is logged and plays nothing.
    void SetClipName(std::string name);

    void OnTriggerEnter2D(Collider2D& other) override;
    // The first call plays the sound (and scares); later calls do nothing.
    void Trigger();

private:
    void ScarePlayer();
};

}  // namespace sh
