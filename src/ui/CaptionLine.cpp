/*
 * Shows the latest caption raised by the sound manager and clears it after a while. Listen
 * subscribes once, from whichever of Awake and OnEnable first finds the manager. Each cue goes to
 * Show, which replaces the text and starts the hideLater countdown afresh.
 */
#include "ui/CaptionLine.h"

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace sh {

void CaptionLine::Awake() {
    if (!text) text = gameObject().GetComponent<Text>();
    if (Text* t = text.get()) t->SetText("");
    Listen();
}

void CaptionLine::OnEnable() {
    // The sound manager may have woken after this line did.
    Listen();
}

void CaptionLine::Listen() {
    // A nonzero id means the line is already subscribed. Without this test Awake and OnEnable
    // would each add a listener.
    if (captionId != 0) return;
    if (SoundManager* sm = SoundManager::instance(engine())) {
        Ref<CaptionLine> self(this);
        captionId = sm->onCaption.Add([self](const std::string& caption) {
            if (CaptionLine* line = self.get()) line->Show(caption);
        });
    }
}

void CaptionLine::OnDestroy() {
    if (SoundManager* sm = SoundManager::instance(engine())) sm->onCaption.Remove(captionId);
}

void CaptionLine::Show(const std::string& caption) {
    current = caption;
    if (Text* t = text.get()) t->SetText(caption);
    // Ends the previous caption's countdown. Otherwise a caption arriving 2 s into a 3 s one would
    // be wiped after 1 s.
    StopAllSequences();
    StartSequence(hideLater(showSeconds), "hideCaption");
}

Task CaptionLine::hideLater(float seconds) {
    co_await Seconds{seconds};
    current.clear();
    if (Text* t = text.get()) t->SetText("");
}

}  // namespace sh
