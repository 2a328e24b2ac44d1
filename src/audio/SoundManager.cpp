/*
 * Holds the player's sound settings, plays effects on a pool of audio sources and runs the looping
 * background music. Effects and music both borrow from GetAudioSource, which reuses an idle source
 * or adds a copy of originAS. The music is driven frame by frame by sequences acting on bgSource,
 * so starting or stopping it first ends the running ones. Settings live in the engine's key-value
 * store and are read back on each query.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "audio/BackgroundMusic.h"
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"

namespace sh {

void SoundManager::Awake() {
    if (!gameData) gameData = FindGameData(engine());
    if (!clickClip && gameData) clickClip = gameData->clickClip;
    // A source that is already set is kept; otherwise one is created as a child of this object.
    if (!originAS) {
        GameObject* go = engine().scene().CreateGameObject("originAS", &transform());
        AudioSource* s = go->AddComponent<AudioSource>();
        s->SetMaxDistance(defaultSoundDistance());
        originAS = s;
    }
    asPool.clear();
    asPool.push_back(originAS);
    ratio = 1;
    // Must be recorded before ApplyMusicVolume, which overwrites maxMusicVolume with the level
    // scaled by the player's percentage.
    fullMusicVolume = maxMusicVolume;
    ApplyMusicVolume();
}

// Settings ----------------------------------------------------------------------------------------------

bool SoundManager::Setting(const char* key) const {
    // Stored inverted: 0 means on, so a key that was never written reads as on. Store writes the
    // same way round.
    return engine().prefs().GetInt(key, 0) == 0;
}
void SoundManager::Store(const char* key, bool value) {
    engine().prefs().SetInt(key, value ? 0 : 1);
}

bool SoundManager::music() const {
    return Setting("music");
}
bool SoundManager::sfx() const {
    return Setting("sfx");
}
bool SoundManager::vibration() const {
    return Setting("vibration");
}
bool SoundManager::notifi() const {
    return Setting("notifi");
}
bool SoundManager::fixedJoystick() const {
    return Setting("fixed_joystick");
}

void SoundManager::SetMusic(bool value) {
    // Has to come first, because PlayBGMusics asks music() and would otherwise see the old value.
    Store("music", value);
    if (value) {
        // The list survives switching music off, so switching it on resumes from it. It is passed
        // by value, so PlayBGMusics moves a copy back into the member.
        if (!bgClips.empty()) PlayBGMusics(bgClips);
    } else {
        StopAllSequences();
        if (bgSource) bgSource->Stop();
        bgSource.reset();
    }
    musicOnOff.Invoke();
}

void SoundManager::SetSfx(bool value) {
    // The setting is checked when a sound starts; this call itself does not stop sources that are
    // already playing.
    Store("sfx", value);
    sfxOnOff.Invoke();
}

void SoundManager::SetVibration(bool value) {
    Store("vibration", value);
    vibrationOnOff.Invoke();
}

void SoundManager::SetNotifi(bool value) {
    Store("notifi", value);
}

void SoundManager::SetFixedJoystick(bool value) {
    Store("fixed_joystick", value);
    fixedJoystickOnOff.Invoke();
}

bool SoundManager::captions() const {
    // Unlike the other switches this is not inverted: 1 means on, and a missing key means off.
    return engine().prefs().GetInt("captions", 0) == 1;
}

void SoundManager::SetCaptions(bool value) {
    engine().prefs().SetInt("captions", value ? 1 : 0);
    captionsOnOff.Invoke();
}

void SoundManager::ShowCaption(const std::string& text) {
    if (text.empty() || !captions()) return;
    onCaption.Invoke(text);
}

int SoundManager::musicVolume() const {
    // Clamped on reading as well as on writing, so a stored 150 counts as 100.
    return std::clamp(engine().prefs().GetInt("music_volume", 100), 0, 100);
}
int SoundManager::sfxVolume() const {
    return std::clamp(engine().prefs().GetInt("sfx_volume", 100), 0, 100);
}

void SoundManager::SetMusicVolume(int percent) {
    engine().prefs().SetInt("music_volume", std::clamp(percent, 0, 100));
    ApplyMusicVolume();
}

void SoundManager::SetSfxVolume(int percent) {
    // Takes effect on sounds started later, since the percentage is multiplied in when a source
    // starts.
    engine().prefs().SetInt("sfx_volume", std::clamp(percent, 0, 100));
}

void SoundManager::ApplyMusicVolume() {
    // A negative value marks the full level as not yet recorded, as when this runs before Awake.
    if (fullMusicVolume < 0) fullMusicVolume = maxMusicVolume;
    const float old = maxMusicVolume;
    // Computed from the full level, not the current one, so repeated changes do not add up: 0.6 at
    // 50 percent gives 0.3, and back at 100 percent gives 0.6.
    maxMusicVolume = fullMusicVolume * static_cast<float>(musicVolume()) / 100.f;
    // From zero there is no ratio to rescale by, and the division below would be by zero.
    if (old <= 0) return;
    // A tune fading in keeps fading towards the new level; one at full volume moves there at once.
    const float scale = maxMusicVolume / old;
    // Going from 100 to 50 percent gives a scale of 0.5, so a source at 0.2 in mid-fade drops to
    // 0.1.
    auto rescale = [scale](AudioSource* s) {
        if (s && s->isPlaying()) s->SetVolume(s->volume() * scale);
    };
    rescale(bgSource.get());
    if (BackgroundMusic* bg = BackgroundMusic::instance(engine())) rescale(bg->audioSource.get());
}

void SoundManager::Vibrate(int miliseconds) {
    if (!vibration()) return;
    if (auto* h = engine().GetSystem<Haptics>())
        h->Vibrate(miliseconds);
    else
        log().Info("vibrate " + std::to_string(miliseconds) + " ms");
}

// Effects -----------------------------------------------------------------------------------------------

float SoundManager::defaultSoundDistance() const {
    return gameData ? gameData->defaultSoundDistance : 24.f;
}

AudioSource* SoundManager::GetAudioSource() {
    // Drops references to destroyed sources first, because the search below dereferences each
    // entry without a check.
    std::erase_if(asPool, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : asPool)
        if (!s->isPlaying()) return s.get();
    AudioSource* origin = originAS.get();
    // Clones become siblings of the origin; if the origin is gone they go under this object with
    // the default distance.
    Transform* parent = origin ? origin->transform().parent() : &transform();
    GameObject* go = engine().scene().CreateGameObject("originAS(Clone)", parent);
    AudioSource* clone = go->AddComponent<AudioSource>();
    if (origin)
        clone->CopySettingsFrom(*origin);
    else
        clone->SetMaxDistance(defaultSoundDistance());
    asPool.push_back(clone);
    return clone;
}

AudioSource* SoundManager::PlaySfx(const AudioClipPtr& clip, float delay, float volume, bool loop) {
    // Callers must accept null: it is the normal result when effects are off or there is no clip.
    if (!sfx() || !clip) return nullptr;
    AudioSource* s = GetAudioSource();
    s->SetClip(clip);
    // A pooled source still carries its last user's state, so position, loop, spatial mode and
    // volume are all set anew.
    s->SetTime(0);
    s->SetLoop(loop);
    s->SetSpatial(false);
    // A volume of 0.8 at 50 percent plays at 0.4. BackgroundMusic passes 0 and raises the volume
    // itself.
    s->SetVolume(volume * static_cast<float>(sfxVolume()) / 100.f);
    if (delay > 0)
        s->PlayDelayed(delay);
    else
        s->Play();
    return s;
}

AudioSource* SoundManager::PlaySfxAPosition(const AudioClipPtr& clip, Vector2 position, float volume,
                                            bool loop, float maxDistance, float delay) {
    if (!sfx() || !clip) return nullptr;
    AudioSource* s = GetAudioSource();
    s->SetClip(clip);
    s->SetTime(0);
    s->SetLoop(loop);
    s->SetSpatial(true);
    s->SetVolume(volume * static_cast<float>(sfxVolume()) / 100.f);
    // A distance of 0 stands for the default one.
    s->SetMaxDistance(maxDistance == 0 ? defaultSoundDistance() : maxDistance);
    s->transform().SetPosition({position.x, position.y, 0});
    if (delay > 0)
        s->PlayDelayed(delay);
    else
        s->Play();
    return s;
}

void SoundManager::_PlaySfx(const AudioClipPtr& clip) {
    PlaySfx(clip, 0, 0.8f, false);
}

void SoundManager::PlaySfxs(const std::vector<AudioClipPtr>& clips) {
    for (const auto& c : clips) PlaySfx(c, 0, 0.8f, false);
}

AudioSource* SoundManager::PlayRndSfx(const std::vector<AudioClipPtr>& clips) {
    return PlayRndSfx(0, 0.8f, clips);
}

AudioSource* SoundManager::PlayRndSfx(float delay, float volume, const std::vector<AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
    return PlaySfx(clips[static_cast<std::size_t>(random().Range(0, static_cast<int>(clips.size())))], delay,
                   volume, false);
}

AudioSource* SoundManager::PlayRndSfxAtPosition(Vector3 position, bool loop, float maxDistance,
                                                const std::vector<AudioClipPtr>& clips) {
    // An empty list is a caller's mistake; it plays nothing rather than reading past the end.
    if (clips.empty()) return nullptr;
    const auto& clip = clips[static_cast<std::size_t>(random().Range(0, static_cast<int>(clips.size())))];
    return PlaySfxAPosition(clip, position.xy(), 0.8f, loop, maxDistance, 0);
}

void SoundManager::PlayBtnClick() {
    PlaySfx(clickClip, 0, 0.8f, false);
}

void SoundManager::ClearLoopSfxs() {
    // Music also plays looped on pooled sources, so it is stopped along with looping effects.
    for (const auto& s : asPool)
        if (s && s->loop()) s->Stop();
}

// Background loop ---------------------------------------------------------------------------------------

void SoundManager::PlayBGMusics(std::vector<AudioClipPtr> clips) {
    // Stored before the music check, so a list requested while music is off starts once it is
    // switched on.
    bgClips = std::move(clips);
    if (!music() || bgClips.empty()) return;
    // Ends an earlier playlist, fade-out or volume change, so that two sequences do not steer
    // bgSource against each other.
    StopAllSequences();
    StartSequence(playBGMusics(), "playBGMusics");
}

void SoundManager::PlayHomeMusic() {
    if (gameData && gameData->menuMusic) PlayBGMusics({gameData->menuMusic});
}

void SoundManager::StopBGMusics() {
    // The list may be emptied only together with stopping the sequences, since PickBgClip indexes
    // it without checking for empty. An empty list also keeps SetMusic from reviving the music
    // later.
    bgClips.clear();
    StopAllSequences();
    if (bgSource && bgSource->isPlaying())
        StartSequence(fadeOutBGMusics(), "fadeOutBGMusics");
    else
        bgSource.reset();
}

Task SoundManager::fadeOutBGMusics() {
    // The reference is released after the fade, which needs it to reach the source.
    co_await fadeOutBgSource();
    bgSource.reset();
}

Task SoundManager::fadeOutBgSource() {
    while (bgSource && bgSource->volume() > 0) {
        // One volume unit per second, so a fade from 0.6 takes about 0.6 s.
        bgSource->SetVolume(Mathf::MoveTowards(bgSource->volume(), 0, time().deltaTime()));
        co_await NextFrame{};
    }
    if (bgSource) {
        bgSource->Stop();
        bgSource->SetLoop(false);
    }
}

AudioClipPtr SoundManager::PickBgClip() {
    return bgClips[static_cast<std::size_t>(random().Range(0, static_cast<int>(bgClips.size())))];
}

Task SoundManager::playBGMusics() {
    if (!bgSource) {
        bgSource = GetAudioSource();
        bgSource->SetVolume(0);
    } else if (bgSource->isPlaying()) {
        co_await fadeOutBgSource();
    }
    // A source faded out above is idle again, so the pool may return it or another idle one.
    bgSource = GetAudioSource();
    AudioClipPtr clip = PickBgClip();
    // A single tune may repeat; otherwise never the one the source already holds.
    while (bgClips.size() > 1 && bgSource && clip == bgSource->clip()) {
        co_await NextFrame{};
        clip = PickBgClip();
    }
    while (bgSource && clip) {
        bgSource->SetClip(clip);
        bgSource->SetVolume(0);
        bgSource->SetLoop(true);
        bgSource->Play();
        // Counts the tune's length down by frame time, fade-in included: a 60 s tune raised to 0.6
        // has about 59.4 s left after the fade.
        float remaining = clip->length();
        // The fade-in ends at full volume, so a volume change (ChangeMusicVolume) is not undone here.
        while (bgSource && bgSource->volume() < maxMusicVolume) {
            bgSource->SetVolume(Mathf::MoveTowards(bgSource->volume(), maxMusicVolume, time().deltaTime()));
            remaining -= time().deltaTime();
            co_await NextFrame{};
        }
        while (remaining > 0) {
            remaining -= time().deltaTime();
            co_await NextFrame{};
        }
        // The source may have gone during the wait, so it is checked again before use.
        if (!bgSource) co_return;
        // A single tune goes on looping by itself rather than starting over with a fade-in each time.
        if (bgClips.size() == 1 && bgSource->isPlaying() && bgSource->clip() == clip) co_return;
        AudioClipPtr next = PickBgClip();
        while (bgClips.size() > 1 && next == clip) next = PickBgClip();
        clip = next;
    }
}

void SoundManager::ChangeMusicVolume(float newRatio) {
    if (!bgSource || !bgSource->isPlaying()) return;
    // Worked out before ratio changes, to tell whether the source had settled at its old level.
    // Otherwise no new sequence starts, though one already running picks up the new ratio.
    float oldTarget = ratio * maxMusicVolume;
    ratio = newRatio;
    if (Mathf::Approximately(bgSource->volume(), oldTarget))
        StartSequence(changeMusicVolume(), "changeMusicVolume");
}

Task SoundManager::changeMusicVolume() {
    // The exact comparison ends because MoveTowards lands on its target. With a maximum of 0.6,
    // going from ratio 1 to 0.5 lowers 0.6 to 0.3 in about a second.
    while (bgSource && bgSource->volume() != ratio * maxMusicVolume) {
        bgSource->SetVolume(
            Mathf::MoveTowards(bgSource->volume(), ratio * maxMusicVolume, 0.3f * time().deltaTime()));
        co_await NextFrame{};
    }
}

}  // namespace sh
