#pragma once
// The player's keys and gamepad buttons, remappable and kept with the settings ("key_<action>" a scancode,
// "pad_<action>" a gamepad button). Each action has one remappable key and one remappable button; the
// arrow keys, Enter, Escape and the phone's back key keep working beside them, so a bad remap never
// locks a player out. Defaults: W A S D walk, E uses, F the flashlight, Escape pauses; gamepad d-pad,
// A, Y and Start.
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <string>

#include "platform/Engine.h"

namespace sh {

class InputDevices;

enum class EAction { MoveUp = 0, MoveDown, MoveLeft, MoveRight, Use, Flashlight, Pause, Count };

class KeyBindings : public EngineSystem {
public:
    static constexpr int kCount = static_cast<int>(EAction::Count);

    // The engine's bindings, read from the settings on first use (a stored value that is no key or button
    // is logged by its settings key and replaced by the default).
    static KeyBindings& Of(Engine& engine);
    explicit KeyBindings(Engine& engine);

    static const char* Name(EAction a);   // "use": the settings key's part
    static const char* Label(EAction a);  // "Use": what the remap screen shows
    static SDL_Scancode DefaultKey(EAction a);
    static SDL_GameControllerButton DefaultButton(EAction a);

    SDL_Scancode key(EAction a) const { return keys[Index(a)]; }
    SDL_GameControllerButton button(EAction a) const { return buttons[Index(a)]; }
    // Binds and stores; an action that had this key or button takes the one `a` gave up, so no two
    // actions ever share one.
    void SetKey(EAction a, SDL_Scancode k);
    void SetButton(EAction a, SDL_GameControllerButton b);
    void ResetDefaults();

    // The action's key, its fixed companion or its button is held / went down this frame.
    bool Held(const InputDevices& in, EAction a) const;
    bool Down(const InputDevices& in, EAction a) const;

private:
    static int Index(EAction a) { return static_cast<int>(a); }
    void Store(EAction a);
    Engine& engine;
    std::array<SDL_Scancode, kCount> keys{};
    std::array<SDL_GameControllerButton, kCount> buttons{};
};

}  // namespace sh
