#include "rooms/HideView.h"

#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "rooms/HideCabinet.h"

namespace sh {

HideCabinet* HideView::Occupied() const {
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = gp ? gp->hands() : nullptr;
    if (!p || !p->hidden()) return nullptr;
    return dynamic_cast<HideCabinet*>(p->currentFurniture().get());
}

void HideView::Awake() {
    // The level data cannot name an image's fill kind (its "type" key names the component).
    if (Image* bar = airBar.get()) bar->type = ImageType::Filled;
}

void HideView::LateUpdate() {
    HideCabinet* c = Occupied();
    if (GameObject* v = view.get(); v && v->activeSelf() != (c != nullptr)) v->SetActive(c != nullptr);
    if (!c) return;
    // Between the player stepping in and the doors closing the countdown has not started: the air is full.
    const float left = c->hideTimeRemain > 0 ? c->hideTimeRemain / c->maxHideDuration : 1.f;
    if (Image* bar = airBar.get()) bar->SetFillAmount(left);
}

}  // namespace sh
