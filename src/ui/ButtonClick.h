#pragma once
// Plays a click when the Button on its object is clicked: its own clip, or the shared button click.
#include <string>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace sh {

class ButtonClick : public Component {
public:
    // Optional; level data names it by clip name.
    AudioClipPtr sfxClip;
    void SetSfxClipName(std::string clipName);

    void OnEnable() override;
    void OnDisable() override;
    void Click();

private:
    std::string clipName;
    ListenerId listener = 0;
};

}  // namespace sh
