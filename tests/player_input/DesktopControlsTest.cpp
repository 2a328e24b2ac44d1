/*
 * Feeds hand-made SDL key and controller events into a JoystickWorld built with input devices,
 * then checks the events the input manager raises and how far the joystick is pushed. Sending an
 * event just records the new device state, so an engine frame has to run before the result is
 * read. Reading the raised events also empties the record, which keeps one step's events out of
 * the next.
 */
#include <gtest/gtest.h>

#include "JoystickWorld.h"

namespace sh::test {
namespace {

// The key symbol and modifiers stay zero, so the result rests on the scancode, the key's physical
// position.
SDL_Event Key(bool down, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event Pad(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = 0;
    return e;
}

// `value` runs from -1 to 1 and is truncated to the raw range: 0.35 becomes 11468.
SDL_Event Axis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

TEST(DesktopControlsTest, KeysPushTheJoystickAllTheWay) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        Vector2 direction;
    };
    // One over the square root of 2, so a diagonal has length 1 like a straight push.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {{SDL_SCANCODE_D}, {1, 0}},
        {{SDL_SCANCODE_LEFT}, {-1, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_A}, {-d, -d}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_UP}, {0, 1}},  // opposite keys cancel
    };
    for (const auto& c : cases) {
        JoystickWorld w(true);
        for (SDL_Scancode k : c.keys) w.Send(Key(true, k));
        w.engine.Frame(1.f / 60);
        EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"move"});
        EXPECT_NEAR(w.lastDirection.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(w.lastDirection.y, c.direction.y, 1e-4f);
        EXPECT_EQ(w.joystick->magnitude(), 1);
        for (SDL_Scancode k : c.keys) w.Send(Key(false, k));
        w.engine.Frame(1.f / 60);
        EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"stop"});
    }
}

TEST(DesktopControlsTest, AFingerWinsOverTheKeys) {
    JoystickWorld w(true);
    w.Send(Key(true, SDL_SCANCODE_D));
    w.Down({0, 0});
    w.Drag({0, 30});
    // The touch helpers run frames of their own, so several events may be waiting and the last one
    // counts.
    EXPECT_EQ(w.LastFrame().back(), "look");
    EXPECT_NEAR(w.lastDirection.y, 1, 1e-4f);
    w.Up({0, 30});
    EXPECT_EQ(w.LastFrame().back(), "move");  // the key is still held
}

TEST(DesktopControlsTest, StickTiltMapsOntoTheLookAndMoveRanges) {
    JoystickWorld w(true);
    w.Send(Pad(SDL_CONTROLLERDEVICEADDED));
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.base->gameObject().activeSelf());  // connected but not used yet
    w.LastFrame();

    struct Case {
        float tilt;  // raw stick value, right
        const char* event;
    };
    // The stick's dead zone is 0.2 and the rest rescaled: 0.35 -> 0.19 of the ring (23 units) looks,
    // 0.7 -> 0.63 (75 units) moves.
    for (Case c : {Case{0.1f, "stop"}, Case{0.35f, "look"}, Case{0.7f, "move"}, Case{1.f, "move"}}) {
        w.Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, c.tilt));
        w.engine.Frame(1.f / 60);
        EXPECT_EQ(w.LastFrame(), std::vector<std::string>{c.event}) << c.tilt;
        // Without the zero case the formula would give -15 for a tilt of 0.1; a full tilt gives
        // 120, the ring's edge.
        EXPECT_NEAR(w.joystick->dragDist, c.tilt <= 0.2f ? 0 : (c.tilt - 0.2f) / 0.8f * 120, 0.05f) << c.tilt;
    }
    // While the gamepad is the device in use the on-screen joystick is hidden; a touch brings it back.
    EXPECT_FALSE(w.base->gameObject().activeSelf());
    // The stick is centred first, so the frame after the release shows that a resting gamepad does
    // not hide the joystick again.
    w.Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    w.Down({0, 0});
    EXPECT_TRUE(w.base->gameObject().activeSelf());
    w.Up({0, 0});
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.base->gameObject().activeSelf());
}

}  // namespace
}  // namespace sh::test
