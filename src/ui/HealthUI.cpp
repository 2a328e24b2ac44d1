#include "ui/HealthUI.h"

#include <cmath>

#include "core/GameRun.h"
#include "platform/Slider.h"
#include "platform/Time.h"
#include "player/Player.h"

namespace sh {

void HealthUI::Start() {
    if (!player)
        if (GameRun* gp = GameRun::instance(engine())) player = gp->player;
    Player* p = player.get();
    if (!p) return;
    listener = p->onHealthChanged.Add([this](float, float now) {
        if (Slider* s = healthSlider.get()) s->SetValue(now);
    });
    for (Slider* s : {healthSlider.get(), decreaseSlider.get()})
        if (s) {
            s->SetMinValue(0);
            s->SetMaxValue(p->def.maxHealth);
            s->SetValue(p->currentHealth());
        }
    decreaseValue = p->currentHealth();
}

void HealthUI::Update() {
    Slider* front = healthSlider.get();
    if (!front) return;
    // A restored run or a revive sets the health without an event: the front bar still shows the truth.
    if (Player* p = player.get(); p && front->value() != p->currentHealth())
        front->SetValue(p->currentHealth());
    const float target = front->value();
    if (decreaseValue == target) return;
    const float t = std::min(1.f, 8.f * time().deltaTime());
    decreaseValue += (target - decreaseValue) * t;
    // Close enough to be drawn on the same pixel: settle, so the bar stops moving.
    if (std::abs(target - decreaseValue) < 0.01f) decreaseValue = target;
    if (Slider* back = decreaseSlider.get()) back->SetValue(decreaseValue);
}

void HealthUI::OnDestroy() {
    if (Player* p = player.get(); p && listener) p->onHealthChanged.Remove(listener);
}

}  // namespace sh
