/*
 * Drives the slider, button and toggle with pointer presses, moves and releases sent through a
 * UiWorld, then checks both the resulting state and the events fired. Each test builds its own
 * world, so no state passes from one to the next. The slider tests share a fixture that wires up a
 * fill area and records each change, so they can compare the whole event history and not just the
 * final value.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace sh::test {
namespace {

// A slider 1000 wide centred on the screen (x 460..1460), with a fill area inset 100 on each side
// (x 560..1360) holding the fill.
struct SliderFixture : UiWorld {
    SliderFixture() {
        Image* bg = Box("slider", {960, 540}, {1000, 60});
        slider = bg->gameObject().AddComponent<Slider>();
        // Stretched over the bar and then 200 narrower, the area is 1000 - 200 = 800 wide and
        // starts at x 560. A pointer at x 960 is therefore (960 - 560) / 800 = 0.5 of the range,
        // and one at 1160 is 0.75.
        GameObject* area =
            Element("area", &bg->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, 0});
        GameObject* fill = Element("fill", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill->AddComponent<Image>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST(ControlsTest, SliderFollowsADragAlongItsFillArea) {
    SliderFixture w;
    w.slider->SetMaxValue(100);
    w.Press(0, {560, 540});  // left end of the fill area
    EXPECT_FLOAT_EQ(w.slider->value(), 0);
    w.MoveTo(0, {960, 560});
    EXPECT_FLOAT_EQ(w.slider->value(), 50);
    w.MoveTo(0, {1160, 700});  // off the bar vertically still drags
    EXPECT_FLOAT_EQ(w.slider->value(), 75);
    w.MoveTo(0, {1900, 540});  // past the end clamps
    w.Release(0, {1900, 540});
    EXPECT_FLOAT_EQ(w.slider->value(), 100);
    // The press at the left end leaves the value at 0 and adds no entry, and the release repeats
    // the last position, so nothing follows the 100.
    EXPECT_EQ(w.changes, (std::vector<float>{50, 75, 100}));
    // The fill reaches the value: its right edge is at the right end of the area.
    EXPECT_NEAR(w.slider->fillRect->ScreenRect().xMax(), 1360, 0.01f);

    w.slider->wholeNumbers = true;
    w.slider->SetValue(33.4f);
    EXPECT_FLOAT_EQ(w.slider->value(), 33);
    // 33.4 rounds to 33, and the fill follows the rounded value: 0.33 of 800 is 264.
    EXPECT_NEAR(w.slider->fillRect->ScreenRect().width, 800 * 0.33f, 0.01f);
}

TEST(ControlsTest, SliderRangeAndSilentSet) {
    SliderFixture w;
    w.slider->SetMaxValue(100);
    w.slider->SetValueWithoutNotify(80);
    EXPECT_TRUE(w.changes.empty());
    w.slider->SetMaxValue(50);  // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(w.slider->value(), 50);
    EXPECT_FLOAT_EQ(w.slider->normalizedValue(), 1);
    // The silent set to 80 leaves no entry, but the clamp from 80 to 50 does notify.
    EXPECT_EQ(w.changes, (std::vector<float>{50}));
    w.slider->SetValue(-10);
    EXPECT_FLOAT_EQ(w.slider->value(), 0);
}

TEST(ControlsTest, NonInteractableSliderIgnoresThePointer) {
    SliderFixture w;
    w.slider->interactable = false;  // a health bar
    w.slider->SetValue(0.5f);
    w.Press(0, {560, 540});
    w.MoveTo(0, {1360, 540});
    EXPECT_FLOAT_EQ(w.slider->value(), 0.5f);
}

TEST(ControlsTest, ButtonClicksOnlyWhenInteractable) {
    UiWorld w;
    Image* img = w.Box("button", {500, 540}, {300, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    auto click = [&] {
        w.Press(0, {500, 540});
        w.Release(0, {500, 540});
    };
    click();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    click();
    EXPECT_EQ(clicks, 1);
    // Each way of blocking is undone before the next is tried, so a count that stays at 1 has one
    // cause at a time.
    button->interactable = true;
    button->SetEnabled(false);
    click();
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    img->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    click();
    EXPECT_EQ(clicks, 1);
}

TEST(ControlsTest, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    UiWorld w;
    Image* img = w.Box("button", {500, 540}, {300, 100});
    img->color = {1, 0, 0, 1};
    auto* button = img->gameObject().AddComponent<Button>();
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(img->DrawColor(), img->color);
    w.Press(0, {500, 540});
    EXPECT_EQ(img->tint, button->pressedColor);
    // The drawn colour is color times tint; with red at 1 the product is the tint's own red.
    EXPECT_FLOAT_EQ(img->DrawColor().r, button->pressedColor.r);
    w.Release(0, {500, 540});
    EXPECT_EQ(img->tint, button->normalColor);
    button->interactable = false;
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(img->tint, button->disabledColor);
    // The tint never overwrites the colour that fades and screens set.
    EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
}

TEST(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
    UiWorld w;
    Image* box = w.Box("toggle", {500, 540}, {100, 100});
    Image* mark = w.Box("mark", {50, 50}, {60, 60}, &box->gameObject());
    // The mark is centred on the box, right where the clicks land, so as a raycast target it would
    // be the first thing hit.
    mark->raycastTarget = false;
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool v) { seen.push_back(v); });
    w.Press(0, {500, 540});
    w.Release(0, {500, 540});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    toggle->SetIsOn(true);  // no change, no event
    toggle->interactable = false;
    w.Press(0, {500, 540});
    w.Release(0, {500, 540});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace sh::test
