#pragma once
// The settings' widgets: a tap switch that shows a mark while its setting is on, a toggle with an "On"/"Off"
// label, and a loudness slider in percent. All of them read and write the settings the sound manager keeps.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Text;
class Toggle;
class Slider;

enum class ESetting { SOUND = 0, MUSIC = 1, HAPTIC = 2, NOTIFI = 3, FIXED_JOYSTICK = 4, CAPTIONS = 5 };

// The stored value of a setting (on when nothing is stored; captions off), and its write through the sound
// manager.
bool ReadSetting(Engine& engine, ESetting setting);
void WriteSetting(Engine& engine, ESetting setting, bool on);

class OnOffSetting : public Component {
public:
    ESetting setting = ESetting::SOUND;
    Ref<GameObject> onObj;
    bool on = true;

    void _click();
    void OnEnable() override;
};

class SettingToggle : public Component {
public:
    enum class ESetting { music = 0, sfx = 1, vibration = 2, captions = 3 };
    ESetting eSetting = ESetting::music;
    Ref<Text> statusText;
    Ref<Toggle> toggle;  // the toggle on this object when left empty

    sh::ESetting setting() const;
    void _valueChanged();
    void Awake() override;
    void OnEnable() override;

private:
    void ShowStatus();
};

class VolumeSlider : public Component {
public:
    enum class EChannel { music = 0, sfx = 1 };
    EChannel channel = EChannel::music;
    Ref<Slider> slider;     // the slider on this object when left empty; 0..100
    Ref<Text> percentText;  // optional: "80 %"

    void Awake() override;
    void OnEnable() override;

private:
    void Show(int percent);
};

}  // namespace sh
