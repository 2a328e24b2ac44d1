#pragma once
// The hit flash: a blood-coloured overlay whose strength follows the hit and fades in about a second, in
// real time so that it also fades while the game is paused.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Image;

class HitScreen : public Component {
public:
    // Level data.
    Color hurtColor{0.66f, 0.05f, 0.07f, 1};
    Ref<Image> screenBloodImage;

    // Run time: its alpha above 0 means a flash is fading.
    Color color{0, 0, 0, 0};

    // `hurtValue`: damage / 100, or 1 for a knock-down; kept within [0.5, 1].
    void Hit(float hurtValue);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    ListenerId hurtListener = 0;
    bool subscribed = false;
};

}  // namespace sh
