/*
 * Moves a focus through a panel's usable controls and acts on the focused one. Each Update drops a
 * focus that is no longer usable, turns keys, pad and stick into one step back or forward, and
 * then handles the press. The control list is gathered afresh for every move, so controls that
 * appear or vanish need no registration. PlaceFrame ties the highlight to the current control and
 * hides it when there is none.
 */
#include "ui/FocusNav.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"
#include "platform/Slider.h"
#include "platform/Time.h"
#include "platform/Toggle.h"

namespace sh {

std::vector<Selectable*> FocusNav::Controls() const {
    std::vector<Selectable*> out;
    for (Selectable* s : gameObject().GetComponentsInChildren<Selectable>())
        if (s->gameObject().activeInHierarchy() && s->IsInteractable()) out.push_back(s);
    return out;
}

void FocusNav::Focus(Selectable* s) {
    // Null is allowed and clears the focus, which hides the frame.
    current = s;
    PlaceFrame();
}

void FocusNav::Move(int step) {
    const std::vector<Selectable*> all = Controls();
    if (all.empty()) return Focus(nullptr);
    auto it = std::find(all.begin(), all.end(), current.get());
    const int n = static_cast<int>(all.size());
    // With nothing focused, a forward step starts from -1 and lands on the first control; a step
    // back starts from 0 and wraps to the last.
    const int at = it == all.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - all.begin());
    // The added n keeps the index from going negative, since % keeps the sign in C++. With 4
    // controls, -1 from index 0 gives -1 + 4 = 3, and +1 from index 3 gives 0.
    Focus(all[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void FocusNav::Press() {
    Selectable* s = current.get();
    // Checked here too, because Press is public and the control may have been hidden or disabled
    // since the last Update.
    if (!s || !s->gameObject().activeInHierarchy() || !s->IsInteractable()) return;
    if (auto* b = dynamic_cast<Button*>(s))
        b->onClick.Invoke();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->SetIsOn(!t->isOn());
}

void FocusNav::OnEnable() {
    // A reopened panel starts without a focus; the first move or press picks one.
    current.reset();
    PlaceFrame();
}

void FocusNav::OnDisable() {
    if (GameObject* f = frame.get()) f->SetActive(false);
}

void FocusNav::Update() {
    const InputDevices* in = engine().GetSystem<InputDevices>();
    if (!in) return;
    // A control that went away (hidden, the buttons shown late) gives up the focus.
    if (current && (!current->gameObject().activeInHierarchy() || !current->IsInteractable())) Focus(nullptr);
    auto down = [in](SDL_Scancode a, SDL_Scancode b) { return in->GetKeyDown(a) || in->GetKeyDown(b); };
    const Vector2 stick = in->leftStick();
    // Unscaled, so a held stick keeps repeating while game time stands still.
    const double now = time().unscaledTime();
    int h = 0, v = 0;
    if (down(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) h = -1;
    if (down(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        h = 1;
    if (down(SDL_SCANCODE_UP, SDL_SCANCODE_W) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP)) v = -1;
    if (down(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v = 1;
    // The stick counts only when no key or pad direction went down this frame, and only past 0.6,
    // so a slight drift does nothing.
    if (h == 0 && v == 0 && (std::abs(stick.x) > 0.6f || std::abs(stick.y) > 0.6f) && now >= nextStickMove) {
        // A held stick steps on every quarter second; y is up, and up moves back.
        if (std::abs(stick.x) > std::abs(stick.y))
            h = stick.x > 0 ? 1 : -1;
        else
            v = stick.y > 0 ? -1 : 1;
        nextStickMove = now + 0.25;
    }
    // On a slider left and right change the value: with a range of 0 to 100 one press is 10.
    // Clearing h keeps the focus there, while up and down can still leave it.
    if (auto* slider = dynamic_cast<Slider*>(current.get()); slider && h != 0) {
        slider->SetValue(slider->value() +
                         static_cast<float>(h) * (slider->maxValue() - slider->minValue()) / 10);
        h = 0;
    }
    // Both axes walk the same list: right and down go forward, left and up go back.
    if (h != 0 || v != 0) Move(h + v);
    if (in->GetKeyDown(SDL_SCANCODE_E) || in->GetKeyDown(SDL_SCANCODE_RETURN) ||
        in->GetButtonDown(SDL_CONTROLLER_BUTTON_A)) {
        // The first press with no focus only selects the first control, so nothing is triggered
        // before the player sees the frame.
        if (!current)
            Move(1);
        else
            Press();
    }
    PlaceFrame();
}

void FocusNav::PlaceFrame() {
    GameObject* f = frame.get();
    if (!f) return;
    Selectable* s = current.get();
    if (!s) {
        if (f->activeSelf()) f->SetActive(false);
        return;
    }
    // The frame becomes a child of the control and so follows it; the layout is redone only when
    // the focus has changed.
    if (f->transform().parent() != &s->transform()) {
        f->transform().SetParent(&s->transform(), false);
        if (auto* rt = f->GetComponent<RectTransform>()) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            // The anchors span the whole control, so this is extra size: a padding of 14 makes the
            // frame 28 units wider and higher.
            rt->sizeDelta = {2 * framePadding, 2 * framePadding};
            rt->SetAnchoredPosition({0, 0});
        }
    }
    if (!f->activeSelf()) f->SetActive(true);
}

}  // namespace sh
