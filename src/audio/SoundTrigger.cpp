/*
 * Plays one clip at most once, whether a collider enters the area or other code calls Trigger
 * directly. Both routes meet in Trigger, which sets its flag before doing anything else, so a
 * repeated or nested call returns at once. The sound comes first, then the optional scare, which
 * goes to the callback if one is set and otherwise to the run's player.
 */
#include "audio/SoundTrigger.h"

#include "audio/SoundManager.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sh {

void SoundTrigger::SetClipName(std::string name) {
    AudioSystem* audio = engine().GetSystem<AudioSystem>();
    // Without an audio system the clip is cleared with no log line; only a failed lookup is
    // logged.
    clip = audio ? audio->GetClip(name) : nullptr;
    if (!clip && audio) log().Error(this->name() + ": SoundTrigger: no sound recipe named \"" + name + "\"");
}

void SoundTrigger::OnTriggerEnter2D(Collider2D& /*other*/) {
    Trigger();
}

void SoundTrigger::Trigger() {
    if (triggered) return;
    triggered = true;
    // With no sound manager the sound is skipped, but the trigger is still used up and the scare
    // still runs.
    if (SoundManager* sm = SoundManager::instance(engine())) {
        if (is3d) {
            Vector3 p = soundPos ? soundPos->transform().position() : transform().position();
            sm->PlaySfxAPosition(clip, p.xy(), 1.f, false, 50.f, 0);
        } else {
            sm->PlaySfx(clip, 0, 0.8f, false);
        }
    }
    if (getScared) ScarePlayer();
}

void SoundTrigger::ScarePlayer() {
    if (scarePlayer.IsSet()) {
        scarePlayer.Invoke();
        return;
    }
    GameRun* gp = GameRun::instance(engine());
    if (PlayerHands* p = gp ? gp->hands() : nullptr) p->GetScared(p->lookDir().x, 0.05f, false);
}

}  // namespace sh
