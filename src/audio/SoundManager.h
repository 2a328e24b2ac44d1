#pragma once
// Owns all sound playback of the scene: one-shot and looping effects, flat or positioned, from a pool of
// sources that grows when every source is busy and never shrinks; its own shuffled background loop; and
// the player's sound, vibration and joystick settings in the key-value store, with change events.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

struct GameData;

class SoundManager : public Singleton<SoundManager> {
public:
    AudioClipPtr clickClip;
    float maxMusicVolume = 0.6f;
    // Template of the pool (its fall-off settings are copied to every clone) and its first member; made
    // as a child when not set before Awake.
    Ref<AudioSource> originAS;
    Event<> musicOnOff, sfxOnOff, vibrationOnOff, fixedJoystickOnOff;
    std::vector<AudioClipPtr> bgClips;
    Ref<AudioSource> bgSource;
    float ratio = 1;
    std::vector<Ref<AudioSource>> asPool;
    // The engine's game data when left empty (taken in Awake): the click, the home tune and the default
    // hearing distance (24 units without any).
    const GameData* gameData = nullptr;

    // Settings, stored as 0 = on, 1 = off under "music", "sfx", "vibration", "notifi", "fixed_joystick".
    bool music() const;
    bool sfx() const;
    bool vibration() const;
    bool notifi() const;
    bool fixedJoystick() const;
    void SetMusic(bool value);
    void SetSfx(bool value);
    void SetVibration(bool value);
    void SetNotifi(bool value);
    void SetFixedJoystick(bool value);
    // Off by default: stored under "captions" as 1 = on, 0 = off, so a player who never chose reads off.
    bool captions() const;
    void SetCaptions(bool value);
    Event<> captionsOnOff;
    // A sound that carries gameplay ("[lights flicker]"): raised to the caption line when captions are on.
    void ShowCaption(const std::string& text);
    Event<const std::string&> onCaption;
    void Vibrate(int miliseconds);
    // Loudness in percent, 0..100 (100 unless stored), under "music_volume" and "sfx_volume". Effects scale
    // each effect's own volume; the music scales the full music volume the level data gives.
    int musicVolume() const;
    int sfxVolume() const;
    void SetMusicVolume(int percent);
    void SetSfxVolume(int percent);

    // Each returns the source used, or null when nothing plays (sound effects off, no clip). The source
    // stays valid while it plays; keep it as a Ref across frames. Delay in seconds, volume 0..1.
    AudioSource* PlaySfx(const AudioClipPtr& clip, float delay = 0, float volume = 0.8f, bool loop = false);
    // maxDistance 0 means the data's default hearing distance.
    AudioSource* PlaySfxAPosition(const AudioClipPtr& clip, Vector2 position, float volume = 0.8f,
                                  bool loop = false, float maxDistance = 0, float delay = 0);
    void _PlaySfx(const AudioClipPtr& clip);
    void PlaySfxs(const std::vector<AudioClipPtr>& clips);
    AudioSource* PlayRndSfx(const std::vector<AudioClipPtr>& clips);
    AudioSource* PlayRndSfx(float delay, float volume, const std::vector<AudioClipPtr>& clips);
    AudioSource* PlayRndSfxAtPosition(Vector3 position, bool loop, float maxDistance,
                                      const std::vector<AudioClipPtr>& clips);
    void PlayBtnClick();
    // Stops every pooled source that loops (a new run starts).
    void ClearLoopSfxs();
    // A pooled source that is not playing; clones the template when all are busy.
    AudioSource* GetAudioSource();

    void PlayBGMusics(std::vector<AudioClipPtr> clips);
    // The home screen's tune (the game data's menu loop) as the manager's own loop.
    void PlayHomeMusic();
    // Fades the manager's loop out (1 unit per second) and stops it; it stays off until the next
    // PlayBGMusics, also when the music setting is switched on meanwhile.
    void StopBGMusics();
    void ChangeMusicVolume(float newRatio);
    Task playBGMusics();
    Task changeMusicVolume();
    Task fadeOutBGMusics();

    float defaultSoundDistance() const;

    void Awake() override;

private:
    bool Setting(const char* key) const;
    // Sets maxMusicVolume from the level data's full volume and the music loudness, and rescales the
    // tunes playing now.
    void ApplyMusicVolume();
    float fullMusicVolume = -1;
    void Store(const char* key, bool value);
    AudioClipPtr PickBgClip();
    // Fades the loop's source to silence at 1 unit per second, then stops it.
    Task fadeOutBgSource();
};

}  // namespace sh
