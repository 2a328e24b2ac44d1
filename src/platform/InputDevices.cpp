/*
 * Turns SDL events into keyboard and controller state that changes only in the input poll. The
 * listener just queues events; PollInput hands them to Apply, which stores held flags and the
 * frame number of each press or key release. Queries about this frame compare that number with the
 * current one, so no flags need resetting between frames. Controller input is accepted from one
 * instance id at a time.
 */
#include "platform/InputDevices.h"

#include <SDL.h>

#include <algorithm>

#include "platform/SdlEvents.h"

namespace sh {

InputDevices::InputDevices(Engine& eng) : engine(eng) {
    // Zero would match a frame count of 0 and report every key as just pressed.
    downFrame.fill(-1);
    upFrame.fill(-1);
    buttonDownFrame.fill(-1);
    events = &SdlEvents::Of(engine);
    listener = events->Add([this](const SDL_Event& e) { queue.push_back(e); });
    if (engine.headless()) return;
    // Connected controllers announce themselves with device-added events once the subsystem runs.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllerInit = true;
    else
        engine.log().Warning(std::string("no game controller support: ") + SDL_GetError());
}

// The listener captures `this`, so it is removed first; the controller is closed before its
// subsystem shuts down.
InputDevices::~InputDevices() {
    if (events) events->Remove(listener);
    if (controller) SDL_GameControllerClose(controller);
    if (controllerInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputDevices::PollInput() {
    std::deque<SDL_Event> now;
    // Emptied by swapping, so an event queued while these are applied waits for the next poll and
    // does not disturb the loop.
    now.swap(queue);
    for (const auto& e : now) Apply(e);
}

bool InputDevices::GetKey(SDL_Scancode k) const {
    return k >= 0 && k < SDL_NUM_SCANCODES && held[k];
}
bool InputDevices::GetKeyDown(SDL_Scancode k) const {
    return k >= 0 && k < SDL_NUM_SCANCODES && downFrame[k] == engine.time().frameCount();
}
bool InputDevices::GetKeyUp(SDL_Scancode k) const {
    return k >= 0 && k < SDL_NUM_SCANCODES && upFrame[k] == engine.time().frameCount();
}
bool InputDevices::GetButton(SDL_GameControllerButton b) const {
    return padConnected && b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && buttons[b];
}
bool InputDevices::GetButtonDown(SDL_GameControllerButton b) const {
    return padConnected && b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX &&
           buttonDownFrame[b] == engine.time().frameCount();
}

Vector2 InputDevices::leftStick() const {
    if (!padConnected) return {};
    // Keeps the direction and rescales the length: with a dead zone of 0.2, a push of 0.6 becomes
    // 0.4 / 0.8 = 0.5. A diagonal can be longer than 1 and is cut to 1. The test below also keeps
    // a zero length out of the division.
    float m = rawStick.magnitude();
    if (m <= stickDeadZone || stickDeadZone >= 1) return {};
    float scaled = std::min(1.f, (m - stickDeadZone) / (1 - stickDeadZone));
    return rawStick * (scaled / m);
}

bool InputDevices::Rumble(float strength, float seconds) {
    if (!controller || seconds <= 0) return false;
    auto amount = static_cast<Uint16>(Mathf::Clamp01(strength) * 0xFFFF);
    auto ms = static_cast<Uint32>(std::min(seconds, 60.f) * 1000.f);
    return SDL_GameControllerRumble(controller, amount, amount, ms) == 0;
}

void InputDevices::OpenFirstController() {
    if (!controllerInit) return;
    // Goes on to the next device when one fails to open, and stops at the first that does open.
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    controllerId = controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : -1;
    padConnected = controller != nullptr;
}

void InputDevices::Apply(const SDL_Event& e) {
    std::int64_t frame = engine.time().frameCount();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int k = e.key.keysym.scancode;
            if (k < 0 || k >= SDL_NUM_SCANCODES || e.key.repeat) return;
            bool down = e.type == SDL_KEYDOWN;
            // A second down or up without a change in between must not stamp the frame again.
            if (held[k] == down) return;
            held[k] = down;
            (down ? downFrame : upFrame)[k] = frame;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (controllerInit) {
                if (!controller) OpenFirstController();
            } else {
                // No SDL device behind it (injected): track the state all the same.
                padConnected = true;
                // Later button and axis events must carry this id to be accepted.
                controllerId = e.cdevice.which;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != controllerId) return;
            if (controller) SDL_GameControllerClose(controller);
            controller = nullptr;
            padConnected = false;
            controllerId = -1;
            // A button held while the controller is unplugged gets no release event, so it would
            // stay down. Another connected controller then takes over, if there is one.
            buttons.fill(false);
            rawStick = {};
            OpenFirstController();
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != controllerId) return;
            // The axis runs from -32768 to 32767, so its lowest value would land just below -1.
            float v = std::max(-1.f, e.caxis.value / 32767.f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) rawStick.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) rawStick.y = -v;  // SDL's y points down
            if (rawStick.magnitude() > stickDeadZone) lastPadUse = engine.time().realtimeSinceStartup();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int b = e.cbutton.button;
            if (e.cbutton.which != controllerId || b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            buttons[b] = down;
            if (down) {
                buttonDownFrame[b] = frame;
                lastPadUse = engine.time().realtimeSinceStartup();
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
                    if (held[k]) {
                        held[k] = false;
                        // Counts as a release, so GetKeyUp reports it in this frame.
                        upFrame[k] = frame;
                    }
            break;
        default:
            break;
    }
}

}  // namespace sh
