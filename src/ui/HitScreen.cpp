#include "ui/HitScreen.h"

#include <algorithm>

#include "core/GameRun.h"
#include "platform/Image.h"
#include "player/Player.h"

namespace sh {

void HitScreen::Start() {
    GameRun* gp = GameRun::instance(engine());
    if (Player* p = gp ? gp->player.get() : nullptr) {
        hurtListener = p->onHitScreen.Add([this](float value) { Hit(value); });
        subscribed = true;
    }
    Apply();
}

void HitScreen::OnDestroy() {
    GameRun* gp = GameRun::instance(engine());
    if (Player* p = gp ? gp->player.get() : nullptr; p && subscribed) p->onHitScreen.Remove(hurtListener);
    subscribed = false;
}

void HitScreen::Hit(float hurtValue) {
    const float strength = std::clamp(hurtValue, 0.5f, 1.f);
    // A hit during a running fade only raises it: the fade goes on from the new strength.
    if (color.a > 0) {
        color.a = strength;
        Apply();
        return;
    }
    color = hurtColor;
    color.a = strength;
    Apply();
}

void HitScreen::Update() {
    if (color.a <= 0) return;
    color.a = std::max(0.f, color.a - time().unscaledDeltaTime());
    Apply();
}

void HitScreen::Apply() {
    if (Image* img = screenBloodImage.get()) {
        img->color = color;
        // A separate overlay object is hidden between hits so it costs no draw.
        if (&img->gameObject() != &gameObject()) img->gameObject().SetActive(color.a > 0);
    }
}

}  // namespace sh
