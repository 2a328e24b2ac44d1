/*
 * Checks which object a pointer event reaches and which callbacks follow: hit testing across
 * siblings and canvases, canvas groups, drag and click rules, several pointers at once, and SDL
 * input turned into pointers. The routing tests place boxes in a UiWorld, send input, and compare
 * the event sequence kept by a PointerLog or the clicks counted by a Button. Pointer y runs down
 * while boxes are placed with y running up; the two agree at 540, the middle of a 1080 high
 * screen.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/SdlEvents.h"

namespace sh::test {
namespace {

// Screen point of a canvas point at 1920 x 1080 (y flips).
Vector2 At(float x, float y) {
    // Canvas y 500 becomes screen y 580; x is unchanged because canvas and screen have the same
    // width here.
    return {x, 1080 - y};
}

TEST(PointerRoutingTest, PressGoesToTheTopmostTarget) {
    UiWorld w;
    Image* back = w.Box("back", {400, 500}, {400, 400});    // x 200..600
    Image* front = w.Box("front", {700, 500}, {400, 400});  // x 500..900, a later sibling: on top
    auto* backLog = back->gameObject().AddComponent<PointerLog>();
    auto* frontLog = front->gameObject().AddComponent<PointerLog>();

    w.Press(0, At(300, 500));  // only the back box is here
    w.Release(0, At(300, 500));
    w.Press(0, At(550, 500));  // both overlap here
    w.Release(0, At(550, 500));
    EXPECT_EQ(backLog->Joined(), "down up click");
    EXPECT_EQ(frontLog->Joined(), "down up click");

    // Deactivated, the front box no longer catches the pointer.
    front->gameObject().SetActive(false);
    w.Press(0, At(550, 500));
    EXPECT_EQ(backLog->events.size(), 4u);
    w.Release(0, At(550, 500));
    front->gameObject().SetActive(true);

    // Not a raycast target: the pointer passes through to the back box.
    front->raycastTarget = false;
    w.Press(0, At(550, 500));
    // The release above added up and click, making six, and this press is the seventh; the front
    // box still has the three events from its only press.
    EXPECT_EQ(backLog->events.size(), 7u);
    EXPECT_EQ(frontLog->events.size(), 3u);
}

TEST(PointerRoutingTest, HigherCanvasSortOrderWinsOverSceneOrder) {
    UiWorld w;
    Image* low = w.Box("low", {500, 500}, {400, 400});
    // A second canvas made later but sorted below the first.
    GameObject* second = w.engine.scene().CreateGameObject("Canvas2");
    second->AddComponent<Canvas>()->sortingOrder = -1;
    second->AddComponent<RectTransform>();
    Image* under = w.Box("under", {500, 500}, {400, 400}, second);
    auto* lowLog = low->gameObject().AddComponent<PointerLog>();
    auto* underLog = under->gameObject().AddComponent<PointerLog>();

    w.Press(0, At(500, 500));
    EXPECT_EQ(lowLog->Joined(), "down");
    EXPECT_TRUE(underLog->events.empty());
    w.Release(0, At(500, 500));

    second->GetComponent<Canvas>()->sortingOrder = 5;
    w.Press(0, At(500, 500));
    EXPECT_EQ(underLog->Joined(), "down");
}

TEST(PointerRoutingTest, HandlerUpTheHierarchyReceivesPressesOnItsChildren) {
    UiWorld w;
    Image* panel = w.Box("panel", {500, 500}, {400, 400});
    auto* log = panel->gameObject().AddComponent<PointerLog>();
    // A label on the panel has no handler of its own.
    w.Box("label", {200, 200}, {100, 40}, &panel->gameObject());
    // The panel's lower left corner is at 500 - 200 = 300, so the label's centre at (200, 200)
    // inside it is canvas point (500, 500). Without this check the press might be hitting the
    // panel directly, and the test would prove nothing about events passing up to a parent.
    ASSERT_EQ(w.events.Raycast(At(300 + 200, 300 + 200))->gameObject().name, "label");
    w.Press(0, At(500, 500));
    w.Release(0, At(500, 500));
    EXPECT_EQ(log->Joined(), "down up click");
}

TEST(PointerRoutingTest, CanvasGroupCanLetThePointerThroughOrBlockControls) {
    UiWorld w;
    Image* below = w.Box("below", {500, 500}, {400, 400});
    auto* button = below->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    // A full-screen clear cover on top stops the pointer, as the scene-change cover does.
    Image* cover = w.Box("cover", {960, 540}, {1920, 1080});
    // Being fully transparent does not keep an image from catching the pointer, so the button
    // under it gets no click until the group lets presses through.
    cover->color = Color::Clear();
    auto* group = cover->gameObject().AddComponent<CanvasGroup>();
    w.Press(0, At(500, 500));
    w.Release(0, At(500, 500));
    EXPECT_EQ(clicks, 0);

    group->blocksRaycasts = false;
    w.Press(0, At(500, 500));
    w.Release(0, At(500, 500));
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable keeps the press but its controls do nothing.
    auto* own = below->gameObject().AddComponent<CanvasGroup>();
    own->interactable = false;
    w.Press(0, At(500, 500));
    w.Release(0, At(500, 500));
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRoutingTest, CanvasGroupAlphaMultipliesDownTheTree) {
    UiWorld w;
    Image* panel = w.Box("panel", {500, 500}, {400, 400});
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* inner = w.Box("inner", {100, 100}, {50, 50}, &panel->gameObject());
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->color = {1, 0, 0, 0.8f};
    // 0.8 from the image times 0.5 from its own group times 0.5 from the panel's group is 0.2.
    // Ignoring parent groups drops the last factor, which gives the 0.4 below.
    EXPECT_NEAR(inner->DrawColor().a, 0.2f, 1e-6f);
    EXPECT_NEAR(panel->DrawColor().a, 0.5f, 1e-6f);
    inner->gameObject().GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_NEAR(inner->DrawColor().a, 0.4f, 1e-6f);
}

struct ThresholdCase {
    int threshold;
    Vector2 move;
    bool drags;
};

// Distance is measured in a straight line from the press: (22, 22) is past 30 although neither
// axis is. Both thresholds are tried from below and from above.
TEST(PointerRoutingTest, DragStartsOnlyOncePastTheThreshold) {
    const ThresholdCase cases[] = {
        {30, {29, 0}, false},   {30, {31, 0}, true},
        {30, {0, -31}, true},   {30, {21, 21}, false},  // 29.7 px along the diagonal
        {30, {22, 22}, true},                           // 31.1 px
        {126, {100, 0}, false}, {126, {127, 0}, true},
    };
    for (const auto& c : cases) {
        UiWorld w;
        w.events.pixelDragThreshold = c.threshold;
        Image* pad = w.Box("pad", {960, 540}, {1000, 800});
        auto* log = pad->gameObject().AddComponent<PointerLog>();
        Vector2 start{960, 540};
        w.Press(3, start);
        // Half-way first, so a threshold measured from the last position rather than the press fails.
        w.MoveTo(3, start + c.move * 0.5f);
        w.MoveTo(3, start + c.move);
        std::string what = std::to_string(c.threshold) + " px, move " + std::to_string(c.move.x) + "," +
                           std::to_string(c.move.y);
        EXPECT_EQ(log->Joined(), c.drags ? "down begin drag" : "down") << what;
        if (c.drags) {
            EXPECT_TRUE(log->last.dragging) << what;
            EXPECT_EQ(log->last.pressPosition, start) << what;
            EXPECT_EQ(log->last.position, start + c.move) << what;
            // delta covers just the last of the two equal steps, while pressPosition stays at the
            // start: for a move of (31, 0) it is (15.5, 0).
            EXPECT_EQ(log->last.delta, c.move * 0.5f) << what;
            EXPECT_EQ(log->last.pointerId, 3) << what;
        }
    }
}

// The small move is about 7 px and stays under the default threshold; 100 px passes it. Once a
// drag has begun, the release sends up and end but no click, even when it lands on the pressed
// box, and the other box hears nothing when the release lands there.
TEST(PointerRoutingTest, ClickNeedsPressAndReleaseOnTheSameTargetWithoutADrag) {
    struct Case {
        const char* name;
        Vector2 release;
        const char* target;
        const char* other;
    };
    // Target box centred at (500, 540) screen, 400 wide; the other box right of it.
    const Case cases[] = {
        {"small move", {505, 545}, "down up click", ""},
        {"dragged, released on it", {600, 540}, "down begin drag up end", ""},
        {"released on another target", {1000, 540}, "down begin drag up end", ""},
    };
    for (const auto& c : cases) {
        UiWorld w;
        Image* target = w.Box("target", {500, 540}, {400, 400});
        Image* other = w.Box("other", {1000, 540}, {400, 400});
        auto* log = target->gameObject().AddComponent<PointerLog>();
        auto* otherLog = other->gameObject().AddComponent<PointerLog>();
        w.Press(kMousePointerId, {500, 540});
        w.MoveTo(kMousePointerId, c.release);
        w.Release(kMousePointerId, c.release);
        EXPECT_EQ(log->Joined(), c.target) << c.name;
        EXPECT_EQ(otherLog->Joined(), c.other) << c.name;
    }
}

// A PointerLog takes drags, so a long move costs it the click. A Button does not, so 200 px of
// movement inside box a (x 300..700) still clicks. Releasing on b clicks neither: b was not
// pressed, and a was not under the release.
TEST(PointerRoutingTest, ClickWithoutDragHandlerSurvivesMovementButNeedsTheSameTarget) {
    UiWorld w;
    Image* a = w.Box("a", {500, 540}, {400, 400});
    Image* b = w.Box("b", {1000, 540}, {400, 400});
    auto* ba = a->gameObject().AddComponent<Button>();
    auto* bb = b->gameObject().AddComponent<Button>();
    int ca = 0, cb = 0;
    ba->onClick.Add([&] { ++ca; });
    bb->onClick.Add([&] { ++cb; });
    w.Press(0, {400, 540});
    w.MoveTo(0, {600, 540});  // far, but a button does not drag
    w.Release(0, {600, 540});
    w.Press(0, {500, 540});
    w.Release(0, {1000, 540});  // pressed on a, released on b
    EXPECT_EQ(ca, 1);
    EXPECT_EQ(cb, 0);
}

TEST(PointerRoutingTest, FingersAreTrackedApartAndPressesCountPerFrame) {
    UiWorld w;
    Image* left = w.Box("left", {400, 540}, {400, 400});
    Image* right = w.Box("right", {1400, 540}, {400, 400});
    auto* l = left->gameObject().AddComponent<PointerLog>();
    auto* r = right->gameObject().AddComponent<PointerLog>();
    // Both downs are sent before a single Frame, so they count as presses of the same frame.
    w.events.InjectPointer(PointerKind::Down, 0, {400, 540});
    w.events.InjectPointer(PointerKind::Down, 1, {1400, 540});
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.events.pressedThisFrame());
    EXPECT_EQ(w.events.pointersDown(), 2);
    w.events.InjectPointer(PointerKind::Move, 0, {600, 540});
    w.events.InjectPointer(PointerKind::Up, 1, {1400, 540});
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.events.pressedThisFrame());
    EXPECT_EQ(l->Joined(), "down begin drag");
    EXPECT_EQ(r->Joined(), "down up click");
    // Losing the focus ends the remaining press without a click.
    w.events.CancelAll();
    // The log is read with no Frame in between, so CancelAll has to deliver its events at once.
    EXPECT_EQ(l->Joined(), "down begin drag up end");
    EXPECT_EQ(w.events.pointersDown(), 0);
}

TEST(PointerRoutingTest, SdlFingersAndMouseBecomePointers) {
    UiWorld w(1280, 720);
    Image* pad = w.Box("pad", {960, 540}, {1920, 1080});
    auto* log = pad->gameObject().AddComponent<PointerLog>();
    auto& hub = SdlEvents::Of(w.engine);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = 0x7fff0000ll;  // ids are not small or dense
    // SDL gives finger positions as fractions of the window: 0.5 of 1280 is 640 and 0.25 of 720 is
    // 180, and the later 0.75 is 960.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    hub.Dispatch(e);
    // SDL also reports touches as mouse events; those must not press a second pointer.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    hub.Dispatch(m);
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(w.events.pointersDown(), 1);
    // The large finger id is mapped to a small pointer id, here 0 for the first finger.
    EXPECT_TRUE(w.events.IsPointerDown(0));
    // Reusing the event keeps its touch and finger ids, which tie the motion and the release to
    // the press.
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.75f;
    hub.Dispatch(e);
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(log->last.position, (Vector2{960, 180}));
    EXPECT_EQ(log->last.pressPosition, (Vector2{640, 180}));
    e.type = SDL_FINGERUP;
    hub.Dispatch(e);
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(log->Joined(), "down begin drag up end");
    EXPECT_EQ(w.events.pointersDown(), 0);

    // The mouse is one more pointer.
    m.button.which = 0;
    m.button.x = 100;
    m.button.y = 100;
    hub.Dispatch(m);
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.events.IsPointerDown(kMousePointerId));
}

TEST(PointerRoutingTest, HandlerMayDestroyItsOwnObject) {
    UiWorld w;
    Image* box = w.Box("box", {500, 540}, {400, 400});
    auto* button = box->gameObject().AddComponent<Button>();
    int clicks = 0;
    GameObject* o = &box->gameObject();
    // The callback belongs to the button whose object it destroys, so click dispatch must cope
    // with its target going away in the middle of the call. The second press finds no box there,
    // so the count stays at 1.
    button->onClick.Add([&, o] {
        ++clicks;
        Destroy(o);
    });
    w.Press(0, {500, 540});
    w.Release(0, {500, 540});
    w.Press(0, {500, 540});
    w.Release(0, {500, 540});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sh::test
