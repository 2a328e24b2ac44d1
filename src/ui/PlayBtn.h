#pragma once
// The home screen's play button: a skeleton-animated word that reads "play" for a new run and "continue"
// for a saved one. It dips while pressed, springs up when let go, and starts the run once its release has
// played, however often it is pressed meanwhile. Keys and the gamepad press it through its Button.
#include <string>

#include "platform/Component.h"
#include "platform/PointerEvents.h"
#include "platform/Ref.h"

namespace sh {

class SkeletonGraphic;

class PlayBtn : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<SkeletonGraphic> skeleton;  // skins "play" and "continue"; animations "idle", "click", "release"
    bool clicked = false;

    // Skin "continue" when `cont`, else "play".
    void SetContinue(bool cont);
    // Usable again, idling on the home screen.
    void Restart();
    void Click();
    const std::string& skin() const { return shownSkin; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Launch();
    SkeletonGraphic* Rig();
    bool rigTried = false;
    std::string shownSkin;
    bool launched = false;
    bool launchDue = false;
};

}  // namespace sh
