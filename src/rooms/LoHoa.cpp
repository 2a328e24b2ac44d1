/*
 * Drops the vase in one chain: the first body to enter runs fall, whose jump calls disappear on
 * landing, which plays the effects and hides the visual through LayToRest. Import of a used record
 * goes straight to LayToRest, without sound, shards or scare.
 */
#include "rooms/LoHoa.h"

#include "audio/SoundManager.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "platform/ParticleEmitter.h"
#include "rooms/Room.h"

namespace sh {

void LoHoa::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = inStatus ? std::move(inStatus) : std::make_shared<FurniteStatus>();
    if (!thisStatus->interacted) return;
    triggered = true;
    LayToRest();
}

void LoHoa::OnTriggerEnter2D(Collider2D&) {
    if (triggered) return;
    triggered = true;
    fall();
}

void LoHoa::fall() {
    if (!thisStatus) thisStatus = std::make_shared<FurniteStatus>();
    // Recorded before the jump starts, so the vase counts as fallen even if the landing callback
    // never runs.
    thisStatus->Interact();
    Transform& visual = GraphicsTransform();
    if (&visual == &transform()) return;  // nothing to drop
    const Vector3 to = target ? target->transform().position() : visual.position();
    Ref<LoHoa> self = this;
    GameCore::JumpTo(
        *this, visual, to.xy(),
        [self] {
            if (LoHoa* v = self.get()) v->disappear();
        },
        kFallSpeedRatio, 0, kSpinSpeed, true);
}

void LoHoa::disappear() {
    SoundManager* sm = SoundManager::instance(engine());
    const GameData* data = FindGameData(engine());
    if (sm && data) sm->PlaySfx(data->loHoaVo, 0, 0.8f);
    LayToRest();
    if (ParticleEmitter* ps = breakPS.get()) ps->Play();
    if (PlayerHands* p = player()) {
        const float dx = GraphicsTransform().position().x - p->position().x;
        p->GetScared(dx < 0 ? -1.f : 1.f, 0, false);
    }
}

void LoHoa::LayToRest() {
    Transform& visual = GraphicsTransform();
    if (&visual == &transform()) return;
    // currentRoom() is null until AutoScale has run, so a restore before that finds the room
    // through the parents.
    Room* r = currentRoom() ? currentRoom() : gameObject().GetComponentInParent<Room>();
    if (r) visual.SetParent(&r->transform(), true);
    // Zeroed after the change of parent, so upright is measured against the room and not the
    // stand.
    visual.SetLocalEulerAngles({0, 0, 0});
    visual.gameObject().SetActive(false);
}

}  // namespace sh
