/*
 * Checks where UI elements land on the screen for given anchors, pivot, position and size, and
 * that parents, scale, rotation and offsets carry through. Each test builds a UiWorld with an
 * offscreen display, adds elements with Element and reads ScreenRect straight back; the tests step
 * no frame, so the layout has to be right as soon as it is asked for. Expected rects are worked
 * out in canvas units with y up, then turned into pixels with y down as screen height minus the
 * rect's top edge times the scale.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"

namespace sh {
// Test output names a screen size as "1920x1080" rather than its bytes.
static void PrintTo(const Vector2& v, std::ostream* os) {
    *os << v.x << "x" << v.y;
}
}  // namespace sh

namespace sh::test {
namespace {

// The anchors span a part of the parent and size is added to that span: anchors 0 to 1 with size
// -40 give 1920 - 40 = 1880 wide. The pivot point sits at the anchor plus pos, and the rect hangs
// around it. For the upper right corner the pivot is at (1910, 1060), so the lower-left corner is
// at (1910 - 100, 1060 - 50) = (1810, 1010).
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect canvasRect;  // expected, canvas units, origin lower-left, y up
};

// Every case lives directly on the 1920 x 1080 canvas.
const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
    {"centre, offset",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, -50},
     {200, 100},
     {960, 440, 200, 100}},
    {"lower left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
    {"top edge, pivot at its top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 80}, {810, 1000, 300, 80}},
    {"pivot upper left at centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 100},
     {960, 440, 100, 100}},
    {"stretch, inset 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
    {"stretch across, raised", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 80}, {0, 600, 1920, 80}},
    {"left third, full height", {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 480, 1080}},
};

// The tolerance of 0.01 absorbs float rounding from scales such as 720 / 1080, which have no exact
// binary form.
void ExpectRectNear(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class RectLayout : public ::testing::TestWithParam<Vector2> {};

TEST_P(RectLayout, AnchorsPivotAndSizePlaceTheRectOnScreen) {
    Vector2 screen = GetParam();
    UiWorld w(static_cast<int>(screen.x), static_cast<int>(screen.y));
    float s = screen.y / 1080.f;
    // Both screens are 16:9, so width and height give the same factor here; the 2400 x 1080 test
    // below shows that the height decides.
    EXPECT_NEAR(w.canvas->scaleFactor(), s, 1e-6f);
    for (const auto& c : kCases) {
        // The elements of earlier cases stay on the canvas. They are siblings, so each one is laid
        // out against the canvas alone.
        GameObject* o =
            w.Element(c.name, &w.canvas->gameObject(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        auto* rt = o->GetComponent<RectTransform>();
        const Rect& r = c.canvasRect;
        // Screen pixels have y down: the rect's top edge is its screen y.
        ExpectRectNear(rt->ScreenRect(), {r.x * s, screen.y - r.yMax() * s, r.width * s, r.height * s},
                       c.name);
        // The element's own rect is in canvas units, so its size is compared without the factor s,
        // on the smaller screen too.
        EXPECT_NEAR(rt->rect().width, r.width, 0.01f) << c.name;
        EXPECT_NEAR(rt->rect().height, r.height, 0.01f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayout, ::testing::Values(Vector2{1920, 1080}, Vector2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vector2>& p) {
                             // Test names may hold only letters, digits and underscores; the cast
                             // to int keeps the decimal point of a float out of them.
                             return std::to_string(static_cast<int>(p.param.x)) + "x" +
                                    std::to_string(static_cast<int>(p.param.y));
                         });

TEST(RectLayoutTest, WiderScreenWidensTheCanvasAndKeepsTheHeight) {
    UiWorld w(2400, 1080);
    EXPECT_FLOAT_EQ(w.canvas->scaleFactor(), 1.f);
    EXPECT_NEAR(w.canvas->size().x, 2400, 0.01f);
    GameObject* o =
        w.Element("corner", &w.canvas->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
    // The anchor follows the wider canvas: the right edge is at 2400 - 10 = 2390, so the left one
    // is at 2290, and the top stays 20 below the screen's top.
    ExpectRectNear(o->GetComponent<RectTransform>()->ScreenRect(), {2290, 20, 100, 50}, "upper right");
}

TEST(RectLayoutTest, ChildrenLayOutInsideTheirParentsRect) {
    UiWorld w;
    // Parent: 400 x 200 with its lower-left corner at (100, 100).
    GameObject* panel =
        w.Element("panel", &w.canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    // Anchored to the panel's upper right corner at (500, 300), so it starts at x 450 and its top
    // edge is at 300. The fill below spans half of the panel's 400 in width and all of its 200 in
    // height.
    GameObject* corner = w.Element("corner", panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    GameObject* fill = w.Element("fill", panel, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    ExpectRectNear(corner->GetComponent<RectTransform>()->ScreenRect(), {450, 1080 - 300, 50, 50}, "corner");
    ExpectRectNear(fill->GetComponent<RectTransform>()->ScreenRect(), {100, 1080 - 300, 200, 200}, "fill");
}

TEST(RectLayoutTest, TransformScaleAndRotationApplyAboutThePivot) {
    UiWorld w;
    GameObject* o =
        w.Element("box", &w.canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
    auto* rt = o->GetComponent<RectTransform>();
    o->transform().SetLocalScale({2, 2, 1});
    // Grows up and to the right of its pivot at the screen centre.
    ExpectRectNear(rt->ScreenRect(), {960, 540 - 100, 200, 100}, "scaled");

    // The scale goes back to 1 first, or the turned rect would still be twice its size.
    o->transform().SetLocalScale({1, 1, 1});
    o->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn counter-clockwise about the lower-left pivot: the rect now lies to its left.
    ExpectRectNear(rt->ScreenRect(), {960 - 50, 540 - 100, 50, 100}, "turned");
    Vector2 local;
    // The point is 20 left of the pivot and 40 above it. Undoing the quarter turn makes up the
    // local x and left the local y, hence (40, 20), inside the 100 x 50 rect.
    ASSERT_TRUE(rt->ScreenPointToLocal({940, 500}, local));
    EXPECT_NEAR(local.x, 40, 0.01f);
    EXPECT_NEAR(local.y, 20, 0.01f);
    EXPECT_TRUE(rt->ContainsScreenPoint({940, 500}));
    // This point would be inside the box before its turn, so a hit test that ignored the rotation
    // would fail here.
    EXPECT_FALSE(rt->ContainsScreenPoint({980, 500}));
}

TEST(RectLayoutTest, AnchoredPositionIsTheTransformsLocalPosition) {
    UiWorld w;
    GameObject* o =
        w.Element("box", &w.canvas->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {20, 20});
    auto* rt = o->GetComponent<RectTransform>();
    o->transform().SetLocalPosition({300, 200, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 200}));
    ExpectRectNear(rt->ScreenRect(), {290, 1080 - 210, 20, 20}, "moved");
    // The two offsets are the lower-left and upper-right corners measured from the anchors, so
    // they replace both position and size: 110 - 10 = 100 wide and 60 - 10 = 50 high.
    rt->SetOffsets({10, 10}, {110, 60});
    ExpectRectNear(rt->ScreenRect(), {10, 1080 - 60, 100, 50}, "offsets");
}

}  // namespace
}  // namespace sh::test
