#pragma once
// A coin that bursts out of a panel button, flies to the HUD's coin counter and only then pays into the
// wallet; pooled by the run.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class GameObject;

class FlyCoin : public Component {
public:
    bool isFlying = false;

    // From the world point `origin` to `target` (a UI element or a world object), then `value` coins into
    // the wallet, saved when `save`. `delay` in real seconds. The coin is shown for the flight only.
    void Fly(int value, Vector2 origin, GameObject& target, float delay, bool save);

private:
    Task fly(int value, Vector2 origin, Ref<GameObject> target, float delay, bool save);
    Vector2 TargetWorld(const GameObject& target);
};

}  // namespace sh
