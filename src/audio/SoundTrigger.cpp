#include "audio/SoundTrigger.h"

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace sh {

void SoundTrigger::OnTriggerEnter2D(Collider2D& /*other*/) {
    Trigger();
}

void SoundTrigger::Trigger() {
    if (triggered) return;
    triggered = true;
    if (SoundManager* sm = SoundManager::instance(engine())) {
        if (is3d) {
            Vector3 p = soundPos ? soundPos->transform().position() : transform().position();
            sm->PlaySfxAPosition(clip, p.xy(), 1.f, false, 50.f, 0);
        } else {
            sm->PlaySfx(clip, 0, 0.8f, false);
        }
    }
    if (getScared) scarePlayer.Invoke();
}

}  // namespace sh
