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

// The last two are this game's own: softer lightning and lamps, and written lines for the sounds that
// matter. Both are off until the player turns them on.
enum class ESetting {
    SOUND = 0,
    MUSIC = 1,
    HAPTIC = 2,
    NOTIFI = 3,
    FIXED_JOYSTICK = 4,
    REDUCE_FLASHING = 5,
    CAPTIONS = 6
};

// Set to 1 while captions are on.
inline constexpr const char* kCaptionsKey = "captions";

// The stored value of a setting (the sound manager's are on when nothing is stored), and its write.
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
    enum class ESetting { music = 0, sfx = 1, vibration = 2 };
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
