/*
 * Feeds hand-made SDL events into the event hub and checks what the input system then reports for
 * keys, stick and buttons. The helpers start from a zeroed event and fill in just the fields the
 * tests need. Events are dispatched first and read back after the next Frame, which also ends the
 * one-frame down state left by the frame before.
 */
#include "platform/InputDevices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/SdlEvents.h"

namespace sh::test {
namespace {

SDL_Event Key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

struct InputWorld {
    // Members are built in declaration order: the directory has to exist before the engine options
    // take its path, and the engine before the system added to it.
    InputWorld() : engine(HeadlessOptions(dir.path)), input(engine.AddSystem<InputDevices>(engine)) {}
    void Send(const SDL_Event& e) { SdlEvents::Of(engine).Dispatch(e); }
    TempDir dir;
    Engine engine;
    InputDevices& input;
};

TEST(InputDevicesTest, KeyIsPressedForOneFrameAndHeldUntilReleased) {
    InputWorld w;
    w.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.input.GetKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(w.input.GetKey(SDL_SCANCODE_A));
    w.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A, true));  // auto-repeat
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.input.GetKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(w.input.GetKey(SDL_SCANCODE_A));
    w.Send(Key(SDL_KEYUP, SDL_SCANCODE_A));
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.input.GetKeyUp(SDL_SCANCODE_A));
    EXPECT_FALSE(w.input.GetKey(SDL_SCANCODE_A));
    // Keys held when the window loses the focus are let go.
    w.Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    w.Send(focus);
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.input.GetKey(SDL_SCANCODE_D));
}

TEST(InputDevicesTest, StickReadsYUpWithADeadZoneAndStopsWhenUnplugged) {
    InputWorld w;
    w.Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));  // no controller yet: ignored
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.input.gamepadConnected());
    EXPECT_EQ(w.input.leftStick(), Vector2{});

    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    w.Send(added);
    w.Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, 3000));  // inside the dead zone
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.input.gamepadConnected());
    // The X push sent before the controller was added was dropped, not stored, or it would show
    // here.
    EXPECT_EQ(w.input.leftStick(), Vector2{});
    // 3000 of 32767 is about 0.09 of full travel, too little to count as movement or as use of the
    // gamepad.
    EXPECT_LT(w.input.lastGamepadUse(), 0);

    w.Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away: up on screen
    w.engine.Frame(1.f / 60);
    // SDL reports up as negative Y, so -32767 comes back as about +1.
    EXPECT_NEAR(w.input.leftStick().y, 1, 1e-4f);
    EXPECT_GE(w.input.lastGamepadUse(), 0);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 0;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    w.Send(button);
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.input.GetButtonDown(SDL_CONTROLLER_BUTTON_A));
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.input.GetButtonDown(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(w.input.GetButton(SDL_CONTROLLER_BUTTON_A));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 0;
    w.Send(removed);
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.input.gamepadConnected());
    EXPECT_EQ(w.input.leftStick(), Vector2{});
    // Button A was still held and no button-up event was sent, so the removal itself has to clear
    // it.
    EXPECT_FALSE(w.input.GetButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(w.input.Rumble(1, 0.2f));
}

}  // namespace
}  // namespace sh::test
