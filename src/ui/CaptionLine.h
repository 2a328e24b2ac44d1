#pragma once
// A small line of text at the screen's bottom edge that names a sound carrying gameplay ("[lights
// flicker]") for a few seconds, when the player has captions on. The sound manager raises the cues.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class Text;

class CaptionLine : public Component {
public:
    // Level data.
    Ref<Text> text;         // the Text on this object when left empty
    float showSeconds = 3;  // game seconds a caption stays

    void Show(const std::string& caption);
    const std::string& shown() const { return current; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Listen();
    Task hideLater(float seconds);
    std::string current;
    ListenerId captionId = 0;
};

}  // namespace sh
