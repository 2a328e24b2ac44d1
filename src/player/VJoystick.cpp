/*
 * Turns a finger drag, the movement keys or a gamepad stick into one direction, a distance and a
 * choice between looking and moving. The pointer handlers write this state while a finger is held;
 * PollDevices writes it from the devices at most once a frame when none is. Below minRadius
 * nothing happens, up to midRadius the player looks, and beyond that the player moves. The first
 * finger down owns the joystick until Release clears everything.
 */
#include "player/VJoystick.h"

#include <SDL_scancode.h>

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/KeyValueStore.h"
#include "player/KeyBindings.h"

namespace sh {

namespace {
void Place(const Ref<RectTransform>& rt, Vector2 anchored) {
    if (rt) rt->SetAnchoredPosition(anchored);
}
void SetObjectActive(const Ref<RectTransform>& rt, bool value) {
    if (rt && rt->gameObject().activeSelf() != value) rt->gameObject().SetActive(value);
}
}  // namespace

float VJoystick::magnitude() const {
    if (!isLooking && !isMoving) return 0;
    // dragDist may exceed the radius, hence the cap: with radius 100, a drag of 40 gives 0.4 and
    // one of 150 gives 1.
    return radius > 0 ? std::min(1.f, dragDist / radius) : 1.f;
}

void VJoystick::Awake() {
    if (!rectTransform) rectTransform = gameObject().GetComponent<RectTransform>();
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<CanvasGroup>();
}

void VJoystick::OnEnable() {
    if (SoundManager* sound = SoundManager::instance(engine())) {
        // Remembered so that OnDisable unsubscribes from the same manager it subscribed to.
        modeSource = sound;
        modeListener = sound->fixedJoystickOnOff.Add([this] { ReadMode(); });
    }
    ReadMode();
    Release();
}

void VJoystick::OnDisable() {
    if (SoundManager* sound = modeSource.get()) sound->fixedJoystickOnOff.Remove(modeListener);
    modeSource.reset();
    modeListener = 0;
    Release();
}

void VJoystick::ReadMode() {
    // Without a sound manager the setting is read where it is kept: 0 (or never set) means fixed.
    if (SoundManager* sound = modeSource.get())
        fixedJoystick = sound->fixedJoystick();
    else
        fixedJoystick = engine().prefs().GetInt("fixed_joystick", 0) == 0;
}

void VJoystick::Hide(bool value) {
    if (value) Release();
    gameObject().SetActive(!value);
}

bool VJoystick::ToLocal(Vector2 screen, Vector2& local) const {
    return rectTransform && rectTransform->ScreenPointToLocal(screen, local);
}

void VJoystick::OnPointerDown(PointerEventData& e) {
    // One finger steers; others that land on the area meanwhile are ignored.
    if (heldPointer != kNoPointer) return;
    Vector2 local;
    if (!ToLocal(e.position, local)) return;
    // Claimed only after the conversion worked, so a failed press leaves the joystick free for
    // another finger.
    heldPointer = e.pointerId;
    lastPointerUse = time().realtimeSinceStartup();
    deviceDriven = false;
    ShowVisuals(true);
    // The circle jumps to the touch and drags are measured from there, so a press alone gives no
    // direction.
    circlePos = local;
    Place(circle, circlePos);
    Place(pointer, circlePos);
    SetObjectActive(pointer, true);
}

void VJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != heldPointer) return;
    if (!ToLocal(e.position, pointerPos)) return;
    dragVector = pointerPos - circlePos;
    dragDist = dragVector.magnitude();
    if (dragDist >= minRadius) {
        if (canvasGroup) canvasGroup->alpha = 0.5f;
        direction = dragVector.normalized();
        if (dragDist <= midRadius) {
            isLooking = true;
            isMoving = false;
        } else {
            isLooking = false;
            isMoving = true;
            if (fixedJoystick) {
                // Fixed mode: the circle stays and the knob stops at the rim. With radius 100 and
                // a drag of 150 the knob sits at 100.
                if (dragDist > radius) dragVector = direction * radius;
                pointerPos = circlePos + dragVector;
            } else if (dragDist > radius) {
                // Floating mode: the circle is pulled after the finger. With radius 100, the
                // circle at 0 and the finger at 150, it moves to 50, so pulling back shortens the
                // drag at once.
                circlePos = pointerPos - direction * radius;
                Place(circle, circlePos);
            }
        }
    } else {
        // `direction` keeps its last value here, so it counts only while one of the two flags is
        // set.
        isLooking = isMoving = false;
    }
    Place(pointer, pointerPos);
}

void VJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == heldPointer) Release();
}

void VJoystick::Release() {
    heldPointer = kNoPointer;
    deviceDriven = false;
    isLooking = isMoving = false;
    pointerPos = circlePos = {};
    Place(circle, {});
    Place(pointer, {});
    SetObjectActive(pointer, false);
    if (canvasGroup) canvasGroup->alpha = 1;
}

void VJoystick::ShowVisuals(bool value) {
    if (visualsShown == value) return;
    visualsShown = value;
    SetObjectActive(circle, value);
    // Showing brings back only the circle; the knob appears when a finger comes down.
    if (!value) SetObjectActive(pointer, false);
}

// Applies the same limits as OnDrag to a device's push, without moving the circle or the knob.
void VJoystick::Classify(Vector2 deflection) {
    dragVector = deflection;
    dragDist = deflection.magnitude();
    isLooking = isMoving = false;
    if (dragDist < minRadius) return;
    direction = deflection.normalized();
    isLooking = dragDist <= midRadius;
    isMoving = !isLooking;
}

void VJoystick::PollDevices() {
    const std::int64_t frame = time().frameCount();
    // Further calls in the same frame return here and leave the first result in place.
    if (polledFrame == frame) return;
    polledFrame = frame;
    InputDevices* in = engine().GetSystem<InputDevices>();
    if (!in) return;
    // The device used last decides: the joystick is hidden once the pad was used after the latest
    // press and comes back with the next touch.
    const bool padInUse =
        in->gamepadConnected() && in->lastGamepadUse() >= 0 && in->lastGamepadUse() > lastPointerUse;
    if (heldPointer == kNoPointer) ShowVisuals(!padInUse);
    // A finger on the joystick wins over the keys and the stick.
    if (heldPointer != kNoPointer) return;

    const KeyBindings& keysBound = KeyBindings::Of(engine());
    auto held = [&](EAction a) { return keysBound.Held(*in, a); };
    Vector2 keys{(held(EAction::MoveRight) ? 1.f : 0.f) - (held(EAction::MoveLeft) ? 1.f : 0.f),
                 (held(EAction::MoveUp) ? 1.f : 0.f) - (held(EAction::MoveDown) ? 1.f : 0.f)};
    Vector2 deflection;
    // Opposite keys cancel out, and the stick is read instead. Right and up together give (1, 1),
    // normalized to about (0.71, 0.71), so a diagonal push is no longer than a straight one.
    if (keys != Vector2{})
        deflection = keys.normalized() * radius;  // keys are all or nothing: a full push moves
    else
        deflection = in->leftStick() * radius;  // a light tilt looks, a full one moves
    if (deflection != Vector2{}) {
        deviceDriven = true;
        Classify(deflection);
    } else if (deviceDriven) {
        deviceDriven = false;
        isLooking = isMoving = false;
        dragVector = {};
        dragDist = 0;
    }
}

}  // namespace sh
