#pragma once
// The on-screen joystick: placed where the finger goes down on its touch area; a small deflection means
// looking (turning only), a larger one moving. Fixed mode holds the knob on the ring; floating mode drags
// the base along behind the finger. On desktops the WASD and arrow keys (full deflection) and a gamepad's
// left stick (tilt times the ring radius) drive the same reading; the on-screen base and knob hide while
// the gamepad is the device in use.
//
// Output for the player controller: isLooking / isMoving (at most one is true), direction (unit length once
// set), dragVector / dragDist (the deflection in the touch area's units) and magnitude() (0..1 of the ring).
#include <cstdint>

#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerEvents.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

namespace sh {

class SoundManager;

class VJoystick : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IDragHandler {
public:
    // The touch area; positions are local to it (its pivot at the origin). Its own when left empty.
    Ref<RectTransform> rectTransform;
    // Base ring and knob: children of the touch area anchored at its pivot, so anchored = local position.
    Ref<RectTransform> circle, pointer;
    Ref<CanvasGroup> canvasGroup;
    float radius = 120;    // ring radius, touch-area units
    float minRadius = 5;   // dead zone
    float midRadius = 50;  // up to here a deflection looks; beyond, it moves
    Vector2 pointerPos, circlePos;
    bool fixedJoystick = true;
    Vector2 direction;
    bool isLooking = false, isMoving = false;
    Vector2 dragVector;
    float dragDist = 0;

    // The deflection as a share of the ring radius, 0..1.
    float magnitude() const;
    // Hidden, the joystick's object is inactive and the finger is released.
    void Hide(bool value);
    // Reads the keys and the gamepad once per frame when no finger holds the joystick; InputManager calls
    // it before it reads the joystick, so the order of updates does not matter.
    void PollDevices();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { PollDevices(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void ReadMode();
    void Release();
    // Classifies a deflection of the joystick (no knob or base placement): the look and move ranges.
    void Classify(Vector2 deflection);
    void ShowVisuals(bool value);
    bool ToLocal(Vector2 screen, Vector2& local) const;

    static constexpr int kNoPointer = -1000;
    int heldPointer = kNoPointer;
    bool deviceDriven = false;
    bool visualsShown = true;
    double lastPointerUse = -1;
    std::int64_t polledFrame = -1;
    ListenerId modeListener = 0;
    Ref<SoundManager> modeSource;
};

}  // namespace sh
