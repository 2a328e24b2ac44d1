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
    hitDelay_ = def.hitPerSec > 0 ? 1.f / static_cast<float>(def.hitPerSec) : 0;
    started_ = true;
    Crackle(true);
}

void Bonefine::OnEnable() {
    // Rooms are built switched off; the sound manager is ready by the first Start.
    if (started_) Crackle(true);
}

void Bonefine::OnDisable() {
    Crackle(false);
}

void Bonefine::Crackle(bool on) {
    const AudioClipPtr& clip = monster_world::Data(engine()).loSuoiChay;
    // A pooled source: it is ours only while it still loops our clip (a new run stops every loop, and the
    // pool lends the source on).
    AudioSource* s = crackle_.get();
    const bool ours = s && s->isPlaying() && s->loop() && s->clip() == clip;
    if (!on) {
        if (ours) s->Stop();
        crackle_ = nullptr;
        return;
    }
    if (ours) return;
    if (SoundManager* sound = SoundManager::instance(engine()))
        crackle_ = sound->PlaySfxAPosition(clip, transform().position().xy(), 0.6f, true, def.crackleReach);
}

void Bonefine::OnTriggerStay2D(Collider2D& other) {
    if (!player_) player_ = monster_world::ThePlayer(engine());
    Player* p = player_.get();
    // Only the player's body burns: a monster standing in the flames must not hurt a player elsewhere. Two
    // bodies in the fire still share one burn per hitDelay.
    if (!p || other.gameObject().GetComponentInParent<Player>() != p) return;
    const double now = time().time();
    if (hitTime_ >= now) return;
    hitTime_ = now + hitDelay_;
    if (p->hidden() || p->pepsi()) return;
    if (!captioned_) {
        captioned_ = true;
        if (SoundManager* sound = SoundManager::instance(engine())) sound->ShowCaption(def.caption);
    }
    if (p->GetHit(def.damage, p->lookDir().x, EMonster::BoneFire)) gameObject().SetActive(false);
}

}  // namespace sh
