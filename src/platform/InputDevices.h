#pragma once
// Keyboard and the first connected game controller, read as state once per frame: keys held, pressed or
// released this frame; the controller's left stick and buttons; rumble. A machine without a controller
// simply reports none. Events come from the SDL event hub (tests hand it events with SdlEvents::Dispatch)
// and take effect in the next input poll.
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <deque>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Math.h"

union SDL_Event;

namespace sh {

class SdlEvents;

class InputDevices : public EngineSystem {
public:
    explicit InputDevices(Engine& engine);
    ~InputDevices() override;

    bool GetKey(SDL_Scancode key) const;
    // Went down (or up) during this frame's input poll; key repeats do not count.
    bool GetKeyDown(SDL_Scancode key) const;
    bool GetKeyUp(SDL_Scancode key) const;

    bool gamepadConnected() const { return padConnected; }
    // Left stick, each axis in [-1, 1], y up, zero inside the dead zone (a radius of `stickDeadZone`)
    // and rescaled outside it so a light push starts near zero.
    Vector2 leftStick() const;
    float stickDeadZone = 0.2f;
    bool GetButton(SDL_GameControllerButton b) const;
    bool GetButtonDown(SDL_GameControllerButton b) const;
    // Real time (seconds since start) of the last stick push past the dead zone or button press; -1 never.
    double lastGamepadUse() const { return lastPadUse; }
    // Vibrates the controller at strength [0, 1] for `seconds`. False when there is none or it cannot.
    bool Rumble(float strength, float seconds);

    void PollInput() override;

private:
    void Apply(const SDL_Event& e);
    void OpenFirstController();

    Engine& engine;
    SdlEvents* events = nullptr;
    ListenerId listener = 0;
    std::deque<SDL_Event> queue;
    std::array<bool, SDL_NUM_SCANCODES> held{};
    std::array<std::int64_t, SDL_NUM_SCANCODES> downFrame{}, upFrame{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    std::array<std::int64_t, SDL_CONTROLLER_BUTTON_MAX> buttonDownFrame{};
    Vector2 rawStick;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID controllerId = -1;
    bool padConnected = false;
    bool controllerInit = false;
    double lastPadUse = -1;
};

}  // namespace sh
