#pragma once
// Pops a UI panel or element in when it is activated (scale, slide or turn per channel, with an optional
// fade) and out when closed, in real time so it also plays while the game is paused.
#include <functional>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Ref.h"
#include "ui/AppearAnim.h"

namespace sh {

class UIAppear : public Component {
public:
    float appearDelay = 0;    // seconds
    float duration = 0.5f;    // seconds
    float closeDuration = 0;  // seconds
    bool fading = false;
    std::vector<AppearAnim> anims;
    // The CanvasGroup on this object when left empty.
    Ref<CanvasGroup> canvasGroup;
    LevelEvent onStartEvt, onFinishEvt;
    Vector3 originPos;

    // Activates the element if needed and plays the appearance; the callback follows its end after
    // `appearedCallbackDelay` seconds.
    void Appear(std::function<void()> appearedCallback = {}, float appearedCallbackDelay = 0);
    // Plays the disappearance after `delay` seconds, if the element is active; `disable` deactivates it
    // at the end.
    void Close(std::function<void()> onClosedCallback = {}, bool disable = false, float delay = 0);
    void _Close(bool disable) { Close({}, disable, 0); }
    void SetAnims(std::vector<AppearAnim> value) { anims = std::move(value); }
    void ChangePos(Vector3 localPos) { originPos = {localPos.x, localPos.y, 0}; }
    // Level-data action: the appearance without a callback.
    void _Appear() { Appear(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task AppearRoutine(std::function<void()> appearedCallback, float appearedCallbackDelay);
    Task CloseRoutine(std::function<void()> onClosedCallback, bool disable, float delay);
    void StopChannels();
    void SetOpacity(float a);
    float Opacity() const;
    void SetInteractable(bool v);
    bool starting = false;
};

}  // namespace sh
