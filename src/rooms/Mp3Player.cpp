/*
 * Keeps one positional sound going for the piece. Both activation hooks and the frame update go
 * through PlayRandomTune, which returns at once while the held source still plays, so overlapping
 * calls do not stack tunes. Disable stops that source and drops the reference.
 */
#include "rooms/Mp3Player.h"

#include "audio/SoundManager.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace sh {

void Mp3Player::SetMusicNames(std::vector<std::string> names) {
    // Emptied before the audio system is looked up, so without one the piece has no tunes and
    // PlayRandomTune returns early.
    musics.clear();
    AudioSystem* audio = engine().GetSystem<AudioSystem>();
    if (!audio) return;
    for (const std::string& n : names) {
        if (AudioClipPtr clip = audio->GetClip(n))
            musics.push_back(std::move(clip));
        else
            log().Error(name() + ": Mp3Player: no sound recipe named \"" + n + "\"");
    }
}

bool Mp3Player::Playing() const {
    const AudioSource* s = audioSource.get();
    return s && s->isPlaying();
}

void Mp3Player::PlayRandomTune(bool rndTime) {
    if (Playing() || musics.empty()) return;
    SoundManager* sm = SoundManager::instance(engine());
    if (!sm) return;
    const AudioClipPtr& clip =
        musics[static_cast<std::size_t>(engine().effectsRandom().Range(0, static_cast<int>(musics.size())))];
    const Vector3 p = transform().position();
    audioSource = sm->PlaySfxAPosition(clip, p.xy(), kVolume, true, kHearingDistance);
    AudioSource* s = audioSource.get();
    // A 60-second clip starts somewhere in its first 30 seconds.
    if (rndTime && s && clip) s->SetTime(engine().effectsRandom().Range(0.f, clip->length() * 0.5f));
}

void Mp3Player::OnEnable() {
    PlayRandomTune(playRndTime);
}

void Mp3Player::Enable() {
    PlayRandomTune(playRndTime);
}

// Passing false makes a replacement tune start at its beginning; playRndTime counts for the
// activation calls alone.
void Mp3Player::Update() {
    // With sound effects off nothing starts, so this stays a cheap check each frame.
    PlayRandomTune(false);
}

void Mp3Player::Disable() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    audioSource = nullptr;
}

}  // namespace sh
