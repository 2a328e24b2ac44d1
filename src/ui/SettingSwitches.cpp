/*
 * Connects the settings widgets to the stored values. ReadSetting and WriteSetting send flash
 * reduction to the flash functions and the other settings to the SoundManager; VolumeSlider talks
 * to the manager directly. Widgets load the stored value in OnEnable and write when the player
 * acts. Toggles and sliders are loaded through setters that do not notify, so showing a value does
 * not write it back.
 */
#include "ui/SettingSwitches.h"

#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "rooms/FlashSafety.h"

namespace sh {

bool ReadSetting(Engine& engine, ESetting setting) {
    if (setting == ESetting::REDUCE_FLASHING) return flash::ReduceFlashing(engine);
    SoundManager* s = SoundManager::instance(engine);
    // Handled before the null check below, because captions can be read from the prefs without a
    // sound manager and are off by default, unlike the settings that follow.
    if (setting == ESetting::CAPTIONS) return s ? s->captions() : engine.prefs().GetInt(kCaptionsKey, 0) == 1;
    if (!s) return true;
    switch (setting) {
        case ESetting::SOUND:
            return s->sfx();
        case ESetting::MUSIC:
            return s->music();
        case ESetting::HAPTIC:
            return s->vibration();
        case ESetting::NOTIFI:
            return s->notifi();
        case ESetting::FIXED_JOYSTICK:
            return s->fixedJoystick();
        // Both were answered above; they are listed so that the switch names each enumerator.
        case ESetting::REDUCE_FLASHING:
        case ESetting::CAPTIONS:
            break;
    }
    return true;
}

void WriteSetting(Engine& engine, ESetting setting, bool on) {
    if (setting == ESetting::REDUCE_FLASHING) return flash::SetReduceFlashing(engine, on);
    SoundManager* s = SoundManager::instance(engine);
    // Through the sound manager when there is one, so the caption line hears the change.
    if (setting == ESetting::CAPTIONS) {
        if (s)
            s->SetCaptions(on);
        else
            engine.prefs().SetInt(kCaptionsKey, on ? 1 : 0);
        return;
    }
    // Without a sound manager the change is dropped, and ReadSetting goes on answering true for
    // these settings.
    if (!s) return;
    switch (setting) {
        case ESetting::SOUND:
            s->SetSfx(on);
            break;
        case ESetting::MUSIC:
            s->SetMusic(on);
            break;
        case ESetting::HAPTIC:
            s->SetVibration(on);
            break;
        case ESetting::NOTIFI:
            s->SetNotifi(on);
            break;
        case ESetting::FIXED_JOYSTICK:
            s->SetFixedJoystick(on);
            break;
        case ESetting::REDUCE_FLASHING:
        case ESetting::CAPTIONS:
            break;
    }
}

// ---- the tap switch ----

void OnOffSetting::OnEnable() {
    on = ReadSetting(engine(), setting);
    if (GameObject* o = onObj.get()) o->SetActive(on);
}

void OnOffSetting::_click() {
    // Flips the copy that OnEnable read, not the stored value.
    on = !on;
    WriteSetting(engine(), setting, on);
    if (GameObject* o = onObj.get()) o->SetActive(on);
}

// ---- the toggle ----

ESetting SettingToggle::setting() const {
    // The nested ESetting hides the namespace's one, and the numbers differ: music is 0 here, but
    // 0 is SOUND there. Hence a mapping by name and not a cast.
    switch (eSetting) {
        case ESetting::music:
            return sh::ESetting::MUSIC;
        case ESetting::sfx:
            return sh::ESetting::SOUND;
        case ESetting::vibration:
            return sh::ESetting::HAPTIC;
    }
    return sh::ESetting::MUSIC;
}

void SettingToggle::Awake() {
    if (!toggle) toggle = gameObject().GetComponent<Toggle>();
    if (Toggle* t = toggle.get()) {
        // The handler goes through a Ref and does nothing when the component is gone.
        Ref<SettingToggle> self(this);
        t->onValueChanged.Add([self](bool) {
            if (SettingToggle* st = self.get()) st->_valueChanged();
        });
    }
}

void SettingToggle::OnEnable() {
    // Read again at every opening: the other panel (home or pause) may have changed the setting.
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(ReadSetting(engine(), setting()));
    // The silent setter above does not trigger _valueChanged, so the label has to be updated here.
    ShowStatus();
}

void SettingToggle::_valueChanged() {
    if (Toggle* t = toggle.get()) WriteSetting(engine(), setting(), t->isOn());
    ShowStatus();
}

void SettingToggle::ShowStatus() {
    if (Text* s = statusText.get(); s && toggle) s->SetText(toggle->isOn() ? "On" : "Off");
}

// ---- the loudness slider ----

void VolumeSlider::Awake() {
    if (!slider) slider = gameObject().GetComponent<Slider>();
    if (Slider* s = slider.get()) {
        Ref<VolumeSlider> self(this);
        s->onValueChanged.Add([self](float v) {
            VolumeSlider* vs = self.get();
            SoundManager* sm = vs ? SoundManager::instance(vs->engine()) : nullptr;
            // With no sound manager the percent label stays as it was too.
            if (!vs || !sm) return;
            // Rounds to the nearest whole percent: 79.6 becomes 80, where a plain cast would give
            // 79.
            const int percent = static_cast<int>(std::lround(v));
            if (vs->channel == EChannel::music)
                sm->SetMusicVolume(percent);
            else
                sm->SetSfxVolume(percent);
            vs->Show(percent);
        });
    }
}

void VolumeSlider::OnEnable() {
    SoundManager* sm = SoundManager::instance(engine());
    // Shows full loudness when there is no sound manager to ask.
    const int percent = !sm ? 100 : channel == EChannel::music ? sm->musicVolume() : sm->sfxVolume();
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(static_cast<float>(percent));
    Show(percent);
}

void VolumeSlider::Show(int percent) {
    if (Text* t = percentText.get()) t->SetText(std::to_string(percent) + " %");
}

}  // namespace sh
