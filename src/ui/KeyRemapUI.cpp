/*
 * Shows the current bindings and lets the player replace one at a time. Listen records the awaited
 * action, the device and the frame, and Update then looks for the first fitting press, stores it
 * in KeyBindings and redraws the rows. waitAction is the whole state of the wait: -1 means idle,
 * any other value is the index of the action. FocusNav on the panel is off during a wait and on
 * again after it.
 */
#include "ui/KeyRemapUI.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <cctype>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/KeyBindings.h"
#include "ui/FocusNav.h"

namespace sh {

namespace {

// SDL gives an empty string for a scancode without a name, so both null and empty become "?".
std::string KeyLabel(SDL_Scancode k) {
    const char* n = SDL_GetScancodeName(k);
    return n && *n ? n : "?";
}

std::string PadLabel(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "D-pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "D-pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "D-pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "D-pad right";
        default:
            break;
    }
    const char* n = SDL_GameControllerGetStringForButton(b);
    std::string s = n ? n : "?";
    // Names of one or two letters go to capitals throughout, longer ones just at the front: "x"
    // becomes "X", "leftshoulder" becomes "Leftshoulder".
    if (s.size() <= 2)
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

// PauseUI asks this before it acts on a back press, so an Escape that ends a wait does not also
// close the settings.
bool KeyRemapUI::AnyListening(Engine& engine) {
    for (const KeyRemapUI* ui : engine.scene().FindObjectsOfType<KeyRemapUI>())
        if (ui->listening()) return true;
    return false;
}

bool KeyRemapUI::isOpen() const {
    const GameObject* b = box.get();
    return b && b->activeInHierarchy();
}

void KeyRemapUI::_open() {
    if (GameObject* s = settingsBox.get()) s->SetActive(false);
    if (GameObject* b = box.get()) b->SetActive(true);
    StopListening();
    ShowBindings();
}

void KeyRemapUI::_back() {
    StopListening();
    if (GameObject* b = box.get()) b->SetActive(false);
    if (GameObject* s = settingsBox.get()) s->SetActive(true);
}

void KeyRemapUI::_defaults() {
    StopListening();
    KeyBindings::Of(engine()).ResetDefaults();
    ShowBindings();
}

void KeyRemapUI::_listenKey(int action) {
    Listen(action, false);
}

void KeyRemapUI::_listenPad(int action) {
    Listen(action, true);
}

// An action outside 0 to kCount - 1 is ignored. Text lists shorter than the action count are
// allowed: the wait still starts, without the "..." in a row.
void KeyRemapUI::Listen(int action, bool pad) {
    if (action < 0 || action >= KeyBindings::kCount) return;
    waitAction = action;
    waitPad = pad;
    waitFrom = time().frameCount();
    const std::vector<Ref<Text>>& texts = pad ? padTexts : keyTexts;
    if (action < static_cast<int>(texts.size()))
        if (Text* t = texts[action].get()) t->SetText("...");
    if (Text* h = hintText.get())
        h->SetText(pad ? "Press a gamepad button (Back gives up)" : "Press a key (Escape gives up)");
    // The focused control must not take the press meant for the binding.
    if (GameObject* b = box.get())
        if (FocusNav* nav = b->GetComponent<FocusNav>()) nav->SetEnabled(false);
}

// Does not restore the row that shows "..."; callers that stay on the screen follow with
// ShowBindings, and _open redraws the rows after a _back. Calling it while idle is harmless.
void KeyRemapUI::StopListening() {
    waitAction = -1;
    if (Text* h = hintText.get()) h->SetText("Choose a key or a button to change it");
    if (GameObject* b = box.get())
        if (FocusNav* nav = b->GetComponent<FocusNav>()) nav->SetEnabled(true);
}

// A wait left over from a disabled screen would keep listening() true and the panel's FocusNav
// off.
void KeyRemapUI::OnDisable() {
    StopListening();
}

void KeyRemapUI::ShowBindings() {
    const KeyBindings& keys = KeyBindings::Of(engine());
    for (int i = 0; i < KeyBindings::kCount; ++i) {
        const auto a = static_cast<EAction>(i);
        if (i < static_cast<int>(keyTexts.size()))
            if (Text* t = keyTexts[i].get()) t->SetText(KeyLabel(keys.key(a)));
        if (i < static_cast<int>(padTexts.size()))
            if (Text* t = padTexts[i].get()) t->SetText(PadLabel(keys.button(a)));
    }
}

void KeyRemapUI::Update() {
    // A wait begun in frame 100 reads input from frame 101 on.
    if (!listening() || time().frameCount() <= waitFrom) return;
    const InputDevices* in = engine().GetSystem<InputDevices>();
    if (!in) return;
    const auto action = static_cast<EAction>(waitAction);
    // Tested before the scans and for both devices, so Escape and Back end the wait and can't be
    // bound here.
    if (in->GetKeyDown(SDL_SCANCODE_ESCAPE) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_BACK)) {
        StopListening();
        ShowBindings();
        return;
    }
    if (waitPad) {
        // With several buttons down in one frame the lowest number wins. The return after the loop
        // keeps keyboard presses out of a gamepad wait.
        for (int b = SDL_CONTROLLER_BUTTON_A; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (in->GetButtonDown(static_cast<SDL_GameControllerButton>(b))) {
                KeyBindings::Of(engine()).SetButton(action, static_cast<SDL_GameControllerButton>(b));
                StopListening();
                ShowBindings();
                return;
            }
        return;
    }
    // Starts at the first real key code, as SDL's lower ones stand for no key.
    for (int k = SDL_SCANCODE_A; k < SDL_NUM_SCANCODES; ++k)
        if (in->GetKeyDown(static_cast<SDL_Scancode>(k))) {
            KeyBindings::Of(engine()).SetKey(action, static_cast<SDL_Scancode>(k));
            StopListening();
            ShowBindings();
            return;
        }
}

}  // namespace sh
