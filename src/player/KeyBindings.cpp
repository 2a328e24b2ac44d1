/*
 * Maps actions to keys and gamepad buttons through a constant table indexed by the action's value.
 * The constructor starts from the table's defaults and lays stored values over them if they pass a
 * range check. Rebinding swaps with the action that held the key or button and stores both sides.
 * Held and Down combine the bound key, a fixed companion key from the table and the bound button.
 */
#include "player/KeyBindings.h"

#include "platform/Engine.h"
#include "platform/InputDevices.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace sh {

namespace {

struct ActionInfo {
    const char* name;
    const char* label;
    SDL_Scancode key;
    SDL_Scancode companion;  // always works too
    SDL_Scancode companion2;
    SDL_GameControllerButton button;
};

// The rows must stand in the order of EAction, because the enum value is the subscript. The names
// form part of the settings keys, so changing one would lose the bindings stored under it.
constexpr ActionInfo kInfo[KeyBindings::kCount] = {
    {"up", "Walk back", SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", "Walk front", SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN,
     SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", "Walk left", SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN,
     SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", "Walk right", SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN,
     SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"use", "Use", SDL_SCANCODE_E, SDL_SCANCODE_RETURN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_A},
    {"flashlight", "Flashlight", SDL_SCANCODE_F, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,
     SDL_CONTROLLER_BUTTON_Y},
    {"pause", "Pause", SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_UNKNOWN,
     SDL_CONTROLLER_BUTTON_START},
};

std::string KeyName(EAction a) {
    return std::string("key_") + KeyBindings::Name(a);
}
std::string PadName(EAction a) {
    return std::string("pad_") + KeyBindings::Name(a);
}

}  // namespace

const char* KeyBindings::Name(EAction a) {
    return kInfo[Index(a)].name;
}
const char* KeyBindings::Label(EAction a) {
    return kInfo[Index(a)].label;
}
SDL_Scancode KeyBindings::DefaultKey(EAction a) {
    return kInfo[Index(a)].key;
}
SDL_GameControllerButton KeyBindings::DefaultButton(EAction a) {
    return kInfo[Index(a)].button;
}

KeyBindings& KeyBindings::Of(Engine& engine) {
    // An existing system is looked up first, so that later callers share its bindings.
    if (KeyBindings* b = engine.GetSystem<KeyBindings>()) return *b;
    return engine.AddSystem<KeyBindings>(engine);
}

KeyBindings::KeyBindings(Engine& e) : engine(e) {
    KeyValueStore& prefs = engine.prefs();
    for (int i = 0; i < kCount; ++i) {
        const auto a = static_cast<EAction>(i);
        // The defaults go in first, so a missing or rejected stored value still leaves a working
        // binding.
        keys[i] = DefaultKey(a);
        buttons[i] = DefaultButton(a);
        if (prefs.HasKey(KeyName(a))) {
            const int k = prefs.GetInt(KeyName(a), -1);
            // SDL_SCANCODE_UNKNOWN is 0, so both 0 and the -1 fallback are turned down.
            if (k > SDL_SCANCODE_UNKNOWN && k < SDL_NUM_SCANCODES)
                keys[i] = static_cast<SDL_Scancode>(k);
            else
                engine.log().Error(prefs.filePath() + ": " + KeyName(a) + ": " + std::to_string(k) +
                                   " is no key; the default stays");
        }
        if (prefs.HasKey(PadName(a))) {
            const int b = prefs.GetInt(PadName(a), -1);
            // The invalid button is -1, so 0 is a proper value here, unlike for keys.
            if (b > SDL_CONTROLLER_BUTTON_INVALID && b < SDL_CONTROLLER_BUTTON_MAX)
                buttons[i] = static_cast<SDL_GameControllerButton>(b);
            else
                engine.log().Error(prefs.filePath() + ": " + PadName(a) + ": " + std::to_string(b) +
                                   " is no gamepad button; the default stays");
        }
    }
}

void KeyBindings::Store(EAction a) {
    engine.prefs().SetInt(KeyName(a), keys[Index(a)]);
    engine.prefs().SetInt(PadName(a), buttons[Index(a)]);
}

void KeyBindings::SetKey(EAction a, SDL_Scancode k) {
    if (k <= SDL_SCANCODE_UNKNOWN || k >= SDL_NUM_SCANCODES) return;
    for (int i = 0; i < kCount; ++i)
        if (i != Index(a) && keys[i] == k) {
            // The other action gets the old key of `a`, so this must run before that key is
            // overwritten below. With walking up on W and use on E, binding E to walking up leaves
            // use on W.
            keys[i] = keys[Index(a)];
            Store(static_cast<EAction>(i));
        }
    keys[Index(a)] = k;
    Store(a);
}

void KeyBindings::SetButton(EAction a, SDL_GameControllerButton b) {
    // An out-of-range value is dropped without touching the bindings or the settings.
    if (b <= SDL_CONTROLLER_BUTTON_INVALID || b >= SDL_CONTROLLER_BUTTON_MAX) return;
    for (int i = 0; i < kCount; ++i)
        if (i != Index(a) && buttons[i] == b) {
            // The same swap as in SetKey, again ahead of the overwrite.
            buttons[i] = buttons[Index(a)];
            Store(static_cast<EAction>(i));
        }
    buttons[Index(a)] = b;
    Store(a);
}

void KeyBindings::ResetDefaults() {
    for (int i = 0; i < kCount; ++i) {
        const auto a = static_cast<EAction>(i);
        keys[i] = DefaultKey(a);
        buttons[i] = DefaultButton(a);
        // Stored as well, so the old remaps do not come back on the next start.
        Store(a);
    }
}

bool KeyBindings::Held(const InputDevices& in, EAction a) const {
    const ActionInfo& info = kInfo[Index(a)];
    // An action without a companion holds SDL_SCANCODE_UNKNOWN, which is 0 and skips that lookup.
    return in.GetKey(keys[Index(a)]) || (info.companion && in.GetKey(info.companion)) ||
           in.GetButton(buttons[Index(a)]);
}

bool KeyBindings::Down(const InputDevices& in, EAction a) const {
    const ActionInfo& info = kInfo[Index(a)];
    // The sources are tested one by one, so pressing the companion while the main key is held
    // counts as a new press.
    return in.GetKeyDown(keys[Index(a)]) || (info.companion && in.GetKeyDown(info.companion)) ||
           in.GetButtonDown(buttons[Index(a)]);
}

}  // namespace sh
