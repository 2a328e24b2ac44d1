#include "monsters/Bonefine.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameTypes.h"
#include "monsters/MonsterWorld.h"
#include "platform/AudioSource.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "player/Player.h"

namespace sh {

void Bonefine::Start() {
    hitDelay = hitPerSec > 0 ? 1.f / static_cast<float>(hitPerSec) : 0;
    started = true;
    Crackle(true);
}

void Bonefine::OnEnable() {
    // Rooms are built switched off; the sound manager is ready by the first Start.
    if (started) Crackle(true);
}

void Bonefine::OnDisable() {
    Crackle(false);
}

void Bonefine::Crackle(bool on) {
    const AudioClipPtr& clip = monster_world::Data(engine()).loSuoiChay;
    // A pooled source: it is ours only while it still loops our clip (a new run stops every loop, and the
    // pool lends the source on).
    AudioSource* s = crackle.get();
    const bool ours = s && s->isPlaying() && s->loop() && s->clip() == clip;
    if (!on) {
        if (ours) s->Stop();
        crackle = nullptr;
        return;
    }
    if (ours) return;
    if (SoundManager* sound = SoundManager::instance(engine()))
        crackle = sound->PlaySfxAPosition(clip, transform().position().xy(), 0.6f, true, crackleReach);
}

void Bonefine::OnTriggerStay2D(Collider2D& other) {
    if (!player) player = monster_world::ThePlayer(engine());
    Player* p = player.get();
    // Only the player's body burns: a monster standing in the flames must not hurt a player elsewhere. Two
    // bodies in the fire still share one burn per hitDelay.
    if (!p || other.gameObject().GetComponentInParent<Player>() != p) return;
    const double now = time().time();
    if (hitTime >= now) return;
    hitTime = now + hitDelay;
    if (p->hidden() || p->pepsi()) return;
    if (!captioned) {
        captioned = true;
        if (SoundManager* sound = SoundManager::instance(engine())) sound->ShowCaption(caption);
    }
    if (p->GetHit(damage, p->lookDir().x, EMonster::BoneFire)) gameObject().SetActive(false);
}

}  // namespace sh
