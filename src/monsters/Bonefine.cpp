#include "monsters/Bonefine.h"

#include "audio/SoundManager.h"
#include "core/GameTypes.h"
#include "monsters/MonsterWorld.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "player/Player.h"

namespace sh {

void Bonefine::Start() {
    hitDelay = hitPerSec > 0 ? 1.f / static_cast<float>(hitPerSec) : 0;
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
