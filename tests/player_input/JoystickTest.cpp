/*
 * Drives the on-screen joystick with simulated touches and checks the knob, the base, the look and
 * move states and the events the input manager raises from them; the last tests cover the drag
 * threshold that decides when a touch starts to count as a drag. Touch points are relative to the
 * centre of the touch area, where base and knob are anchored, so they compare directly with
 * circlePos and the anchored positions. Each press, drag or release runs one frame, and with it
 * raises one event.
 */
#include <gtest/gtest.h>

#include "JoystickWorld.h"
#include "audio/SoundManager.h"
#include "platform/KeyValueStore.h"
#include "player/AdaptingEventSystemDragThreshold.h"

namespace sh::test {
namespace {

constexpr float kEps = 1e-3f;

// The axes are checked one by one, so a failure shows which coordinate is off, and `what` names
// the case.
void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
}

TEST(JoystickTest, DeflectionLooksOrMovesAndTheModeDecidesWhereKnobAndBaseGo) {
    struct Case {
        const char* name;
        bool fixed;
        Vector2 drag;  // from the touch-down point
        bool looking, moving;
        Vector2 knob, base;  // relative to the touch-down point
    };
    // The base is 240 wide, so its ring has a radius of 120. With a drag of 200, the fixed
    // joystick stops the knob at 120 and leaves the base alone, while the floating one keeps the
    // knob under the finger and pulls the base along by 200 - 120 = 80. At 100 the finger is still
    // inside the ring and both modes behave alike.
    const Case cases[] = {
        {"dead zone", true, {4, 0}, false, false, {4, 0}, {0, 0}},
        {"look", true, {30, 0}, true, false, {30, 0}, {0, 0}},
        {"move", true, {0, 80}, false, true, {0, 80}, {0, 0}},
        {"fixed past the ring", true, {200, 0}, false, true, {120, 0}, {0, 0}},
        {"floating past the ring", false, {200, 0}, false, true, {200, 0}, {80, 0}},
        {"floating inside the ring", false, {100, 0}, false, true, {100, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        JoystickWorld w;
        // The stored value reads the other way round from its name: 0 means fixed and 1 means
        // floating.
        w.engine.prefs().SetInt("fixed_joystick", c.fixed ? 0 : 1);
        w.joystick->Hide(true);  // the mode is read when the joystick is shown
        w.joystick->Hide(false);
        ASSERT_EQ(w.joystick->fixedJoystick, c.fixed) << c.name;

        // Away from the centre, so the base has to jump to the finger on touch and visibly return
        // on release.
        const Vector2 at{-100, 20};
        w.Down(at);
        EXPECT_TRUE(w.knob->gameObject().activeSelf()) << c.name;
        ExpectNear(w.joystick->circlePos, at, c.name);
        w.Drag(at + c.drag);
        EXPECT_EQ(w.joystick->isLooking, c.looking) << c.name;
        EXPECT_EQ(w.joystick->isMoving, c.moving) << c.name;
        ExpectNear(w.knob->anchoredPosition(), at + c.knob, c.name);
        ExpectNear(w.base->anchoredPosition(), at + c.base, c.name);
        // The distance is that of the finger, not of the clamped knob: 200 in the fixed case whose
        // knob stops at 120.
        EXPECT_NEAR(w.joystick->dragDist, c.drag.magnitude(), kEps) << c.name;
        EXPECT_EQ(w.joystick->canvasGroup->alpha, c.looking || c.moving ? 0.5f : 1.f) << c.name;
        // The dead zone sets no direction, so there is nothing to compare in that case.
        if (c.looking || c.moving) ExpectNear(w.joystick->direction, c.drag.normalized(), c.name);

        w.Up(at + c.drag);
        EXPECT_FALSE(w.joystick->isLooking || w.joystick->isMoving) << c.name;
        ExpectNear(w.base->anchoredPosition(), {}, c.name);
        EXPECT_FALSE(w.knob->gameObject().activeSelf()) << c.name;
        EXPECT_EQ(w.joystick->canvasGroup->alpha, 1) << c.name;
    }
}

// After the drag to 200 the base sits at 80 and later distances count from there: 150 is 70 away
// and moves, 110 is 30 away and looks, 78 is 2 away on the other side and falls into the dead
// zone.
TEST(JoystickTest, FloatingBaseFollowsAndLaterDragsMeasureFromIt) {
    JoystickWorld w;
    w.engine.prefs().SetInt("fixed_joystick", 1);
    w.joystick->Hide(true);
    w.joystick->Hide(false);
    w.Down({0, 0});
    w.Drag({200, 0});
    ExpectNear(w.joystick->circlePos, {80, 0}, "base dragged along");
    w.Drag({150, 0});  // 70 from the new base
    EXPECT_TRUE(w.joystick->isMoving);
    w.Drag({110, 0});  // 30 from it
    EXPECT_TRUE(w.joystick->isLooking);
    ExpectNear(w.joystick->direction, {1, 0}, "still to the right");
    w.Drag({78, 0});  // back into the dead zone: nothing, the last direction and opacity stay
    EXPECT_FALSE(w.joystick->isLooking || w.joystick->isMoving);
    ExpectNear(w.joystick->direction, {1, 0}, "dead zone keeps the direction");
    // A touch that has not yet left the dead zone keeps full opacity; one that comes back into it
    // stays at half.
    EXPECT_EQ(w.joystick->canvasGroup->alpha, 0.5f);
}

// Comparing the whole list, not just its last entry, proves that a frame raises neither two events
// nor none.
TEST(JoystickTest, InputManagerRaisesExactlyOneEventEachFrame) {
    JoystickWorld w;
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"stop"});
    w.Down({0, 0});
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"stop"});
    w.Drag({0, 30});
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"look"});
    ExpectNear(w.lastDirection, {0, 1}, "looking up");
    w.Drag({-90, 0});
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"move"});
    ExpectNear(w.lastDirection, {-1, 0}, "moving left");
    // 90 of the ring's 120 units.
    EXPECT_NEAR(w.joystick->magnitude(), 0.75f, kEps);

    // Frozen mid-drag: stop every frame, and the old finger no longer steers once shown again.
    w.manager->Freeze(true);
    EXPECT_FALSE(w.area->activeSelf());
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"stop"});
    w.manager->Freeze(false);
    w.Drag({-100, 0});
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"stop"});
    // The finger has to lift and press again before it can steer, since freezing ended its drag.
    w.Up({-100, 0});
    w.Down({0, 0});
    // Drops the events of the release and the press, leaving the drag's event alone in the next
    // read.
    w.LastFrame();
    w.Drag({-100, 0});
    EXPECT_EQ(w.LastFrame(), std::vector<std::string>{"move"});
}

// The second finger presses, drags and lifts while the first one is down. None of this may move
// the base or end the first finger's drag, which steers again afterwards.
TEST(JoystickTest, SecondFingerDoesNotTakeOverTheJoystick) {
    JoystickWorld w;
    w.Down({0, 0}, 0);
    w.Down({-200, 0}, 1);
    w.Drag({-300, 0}, 1);
    EXPECT_FALSE(w.joystick->isMoving);
    ExpectNear(w.joystick->circlePos, {0, 0}, "first finger's base");
    w.Up({-300, 0}, 1);
    w.Drag({0, 80}, 0);
    EXPECT_TRUE(w.joystick->isMoving);
}

TEST(JoystickTest, SettingChangedMidDragAppliesFromTheNextDragEvent) {
    JoystickWorld w;
    GameObject* audio = w.engine.scene().CreateGameObject("SoundManager");
    auto* sound = audio->AddComponent<SoundManager>();
    w.joystick->Hide(true);  // shown again, it listens to the sound manager's setting
    w.joystick->Hide(false);
    ASSERT_TRUE(w.joystick->fixedJoystick);  // never set: fixed
    w.Down({0, 0});
    w.Drag({200, 0});
    ExpectNear(w.joystick->circlePos, {0, 0}, "fixed: the base stays");
    sound->SetFixedJoystick(false);
    EXPECT_FALSE(w.joystick->fixedJoystick);
    ExpectNear(w.joystick->circlePos, {0, 0}, "nothing moves until the next drag");
    // The base is still at 0 when this drag is measured, so it is pulled along by 210 - 120 = 90.
    w.Drag({210, 0});
    ExpectNear(w.joystick->circlePos, {90, 0}, "floating now");
    // Switching to floating is also stored, as 1.
    EXPECT_EQ(w.engine.prefs().GetInt("fixed_joystick"), 1);
}

TEST(DragThresholdTest, ScalesWithTheScreenDensity) {
    struct Case {
        float dpi;
        int pixels;
    };
    // The threshold is 30 pixels at 100 dpi and grows in proportion: 420 gives 126 and 96 gives
    // 28.8, rounded to 29. Halves go to the even number, so 31.5 becomes 32 but 34.5 becomes 34.
    // An unknown density counts as 100.
    for (Case c : {Case{100, 30}, Case{420, 126}, Case{96, 29}, Case{105, 32}, Case{115, 34}, Case{0, 30}}) {
        JoystickWorld w;
        GameObject* o = w.engine.scene().CreateGameObject("EventSystem");
        // The component is added to an inactive object so that runOnCreation is off before it
        // wakes, leaving the call below to set the threshold.
        o->SetActive(false);
        auto* adapt = o->AddComponent<AdaptingEventSystemDragThreshold>();
        adapt->runOnCreation = false;
        o->SetActive(true);
        adapt->UpdatePixelDrag(c.dpi);
        EXPECT_EQ(w.events.pixelDragThreshold, c.pixels) << c.dpi << " dpi (0: unknown)";
    }
}

TEST(DragThresholdTest, JoystickHearsOfTheFingerOnlyPastTheThreshold) {
    JoystickWorld w;
    // Headless: the density is unknown and the reference density is assumed: 30 pixels.
    w.engine.scene().CreateGameObject("EventSystem")->AddComponent<AdaptingEventSystemDragThreshold>();
    // JoystickWorld sets the threshold to 0, so the 30 comes from the component.
    ASSERT_EQ(w.events.pixelDragThreshold, 30);
    w.Down({0, 0});
    // One pixel short of the threshold; reaching exactly 30 is enough to start the drag.
    w.Drag({0, 29});
    EXPECT_FALSE(w.joystick->isLooking);
    w.Drag({0, 30});
    EXPECT_TRUE(w.joystick->isLooking);
}

TEST(DragThresholdTest, WithoutAnEventSystemItWarnsAndSetsNothing) {
    // A bare engine instead of a JoystickWorld, whose UI would bring an event system along.
    TestEngine e;
    GameObject* o = e->scene().CreateGameObject("EventSystem");
    o->AddComponent<AdaptingEventSystemDragThreshold>();
    bool warned = false;
    for (const auto& line : e->log().Lines())
        warned = warned || line.find("there is no event system assigned to the script") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace sh::test
