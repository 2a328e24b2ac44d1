/*
 * Turns the two configured names into SDL codes once in Awake, then on each Update passes a fresh
 * press of either on to the Button of the same object. A name SDL does not know is logged and that
 * input stays without effect, because Update skips the unknown scancode and any negative button.
 */
#include "ui/KeyButton.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/Log.h"
#include "player/PlayerHud.h"

namespace sh {

void KeyButton::Awake() {
    if (!key.empty()) {
        scancode = SDL_GetScancodeFromName(key.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN)
            log().Error(gameObject().name + ": KeyButton.key: unknown key \"" + key + "\"");
    }
    if (!padButton.empty()) {
        button = SDL_GameControllerGetButtonFromString(padButton.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            log().Error(gameObject().name + ": KeyButton.padButton: unknown gamepad button \"" + padButton +
                        "\"");
    }
}

void KeyButton::Update() {
    const InputDevices* in = engine().GetSystem<InputDevices>();
    Button* b = gameObject().GetComponent<Button>();
    if (!in || !b || !b->IsInteractable()) return;
    const bool pressed =
        (scancode != SDL_SCANCODE_UNKNOWN && in->GetKeyDown(static_cast<SDL_Scancode>(scancode))) ||
        (button >= 0 && in->GetButtonDown(static_cast<SDL_GameControllerButton>(button)));
    // Coverage is tested last, so the check runs just in a frame with a press.
    if (pressed && ButtonUncovered(engine(), *b)) b->onClick.Invoke();
}

}  // namespace sh
