/*
 * Listens to the Button on the same object while enabled and plays a sound for each click. A clip
 * given by name is looked up at the first click and then kept; without a clip the shared button
 * sound plays.
 */
#include "ui/ButtonClick.h"

#include "audio/SoundManager.h"
#include "platform/AudioSystem.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sh {

void ButtonClick::SetSfxClipName(std::string value) {
    clipName = std::move(value);
    // Dropping the old clip makes the next Click look up the new name.
    sfxClip.reset();
}

void ButtonClick::OnEnable() {
    if (auto* b = gameObject().GetComponent<Button>()) listener = b->onClick.Add([this] { Click(); });
}

void ButtonClick::OnDisable() {
    if (auto* b = gameObject().GetComponent<Button>(); b && listener) b->onClick.Remove(listener);
    listener = 0;
}

void ButtonClick::Click() {
    if (!sfxClip && !clipName.empty())
        if (auto* audio = engine().GetSystem<AudioSystem>()) {
            sfxClip = audio->GetClip(clipName);
            // After a failed lookup the clip stays empty, so the search and the warning repeat on
            // the next click.
            if (!sfxClip) log().Warning(name() + ": ButtonClick: no sound named \"" + clipName + "\"");
        }
    SoundManager* sound = SoundManager::instance(engine());
    if (!sound) return;
    if (sfxClip)
        sound->PlaySfx(sfxClip, 0, 0.8f, false);
    else
        sound->PlayBtnClick();
}

}  // namespace sh
