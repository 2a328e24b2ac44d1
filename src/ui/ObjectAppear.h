#pragma once
// Pops a world sprite object in (scale, turn or slide per channel, with an optional sprite fade) when it is
// shown; the item notices above furniture use it. It has no closing motion.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "rooms/RoomScreens.h"
#include "ui/AppearAnim.h"

namespace sh {

class ObjectAppear : public Component, public PopIn {
public:
    float appearDelay = 0;  // seconds; with randomDelay the upper bound of a random delay
    float duration = 0.5f;  // seconds
    float closeDuration = 0;
    bool randomDelay = false;
    bool fading = false;
    bool playOnShow = true;
    Transform* obj = nullptr;  // its own transform, taken when created
    // The SpriteRenderer on this object when left empty; optional.
    Ref<SpriteRenderer> sr;
    std::vector<AppearAnim> anims;
    Vector3 scaleTarget{1, 1, 1};
    LevelEvent onStartEvt, onFinishEvt;
    Vector3 originPos, originAngles;
    float originAlpha = 1;
    SequenceHandle apr;

    void Appear(std::function<void()> appearedCallback = {}, float appearedCallbackDelay = 0) override;
    void SetAnims(std::vector<AppearAnim> value) { anims = std::move(value); }
    void ChangePos(Vector3 localPos) override { originPos = {localPos.x, localPos.y, 0}; }
    void _Appear() { Appear(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task AppearRoutine(float delay, std::function<void()> appearedCallback, float appearedCallbackDelay);
    void StopChannels();
    TweenPtr alphaTween;
    bool starting = false;
};

}  // namespace sh
