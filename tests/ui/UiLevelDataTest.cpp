/*
 * Builds UI screens from JSON level data and checks that the resulting objects work together, and
 * that faulty data is reported with its place. Component types are registered first, then the
 * template is added and resolved, with problems gathered in one DataErrors list, and only then is
 * the screen instantiated. From there the first test drives the screen as a player would, through
 * frames and simulated touches.
 */
#include <gtest/gtest.h>

#include "UiKitWorld.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/PrefabLibrary.h"
#include "platform/Text.h"
#include "player/InputManager.h"
#include "player/VJoystick.h"
#include "ui/ButtonClick.h"
#include "ui/ClosePanel.h"
#include "ui/PlayText.h"
#include "ui/UIAppear.h"
#include "ui/UiTypesRegistry.h"

namespace sh::test {
namespace {

// A screen of the game written the way level data writes it: a panel that slides and pops in, with a
// close button and a typing hint, and the joystick's touch area.
constexpr const char* kHud = R"({"version": 1, "root": {"name": "HUD",
  "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "RectTransform"}],
  "children": [
    {"name": "Panel", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [600, 400]},
       {"type": "CanvasGroup"},
       {"type": "Image", "color": "#202020"},
       {"type": "UIAppear", "duration": 0.4, "closeDuration": 0.2, "fading": true, "anims": [
          {"appearType": "move", "ease": "OutBack", "startValue": [0, -300, 0]},
          {"appearType": "scale", "ease": "Unset", "appearAC": [[0, 0], [0.7, 1.1], [1, 1]],
           "startValue": [0.5, 0.5, 1]}]},
       {"type": "ClosePanel", "uIAppears": ["Panel"]}],
     "children": [
       {"name": "CloseButton", "components": [
          {"type": "RectTransform", "sizeDelta": [80, 80], "anchoredPosition": [250, 150]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Panel", "call": "ClosePanel._close", "arg": false}]},
          {"type": "ButtonClick"}]},
       {"name": "Hint", "components": [
          {"type": "RectTransform", "sizeDelta": [500, 80]},
          {"type": "Text", "fontSize": 40, "alignment": "MiddleCenter", "raycastTarget": false},
          {"type": "PlayText", "content": "Need a <color=green>Key</color>!", "text": "Panel/Hint",
           "mute": true}]}]},
    {"name": "TouchArea", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
       {"type": "Image", "color": [0, 0, 0, 0]},
       {"type": "CanvasGroup"},
       {"type": "VJoystick", "circle": "TouchArea/Circle", "pointer": "TouchArea/Pointer",
        "canvasGroup": "TouchArea", "radius": 100}],
     "children": [
       {"name": "Circle", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                          {"type": "Image", "sprite": "ui/joystick_base"}]},
       {"name": "Pointer", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]},
                                           {"type": "Image", "sprite": "ui/joystick_knob"}]}]},
    {"name": "Input", "components": [{"type": "InputManager", "joystick": "TouchArea"}]}]}})";

// One pass through the whole screen, in an order that matters: the panel must be open before its
// hint types and its button can be pressed, and it is closed again before the joystick is tried.
TEST(UiLevelDataTest, ScreenBuiltFromLevelDataAnimatesClosesAndSteers) {
    UiWorld w;
    RegisterUiKitTypes(w.engine.types());
    DataErrors errors;
    w.engine.prefabs().AddTemplate("ui/hud", "ui/hud.json", kHud, errors);
    w.engine.prefabs().Resolve(errors);
    ASSERT_TRUE(errors.empty()) << FormatDataErrors(errors);
    GameObject* hud = w.engine.scene().Instantiate(w.engine.prefabs().Get("ui/hud"), nullptr);
    ASSERT_NE(hud, nullptr);

    ASSERT_NE(hud->transform().Find("Panel"), nullptr);
    GameObject* panel = &hud->transform().Find("Panel")->gameObject();
    auto* appear = panel->GetComponent<UIAppear>();
    ASSERT_EQ(appear->anims.size(), 2u);
    EXPECT_EQ(appear->anims[1].ease, Ease::Unset);
    // Halfway to the key at 0.7 the curve is halfway to 1.1, which is 0.55: it runs straight
    // between keys.
    EXPECT_NEAR(appear->anims[1].appearAC.Evaluate(0.35f), 0.55f, 1e-4f);

    panel->GetComponent<ClosePanel>()->ActiveAll();
    EXPECT_EQ(appear->canvasGroup.get(), panel->GetComponent<CanvasGroup>());  // its own when not named
    // Longer than the 0.4 s opening, so the panel is at rest when its scale and position are
    // checked and its button is pressed.
    RunUntil(
        w.engine, [] { return false; }, 0.6);
    EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(panel->transform().localPosition().y, 0);

    auto* hint = panel->transform().Find("Hint")->gameObject().GetComponent<PlayText>();
    hint->ForcePlay(0, 0);
    RunUntil(w.engine, [&] { return !hint->IsPlaying; });
    // Each typed letter of the coloured word carries its own pair of tags, so the text has
    // balanced markup even when the word is half typed.
    EXPECT_EQ(hint->text->text, "Need a <color=green>K</color><color=green>e</color><color=green>y</color>!");

    // The close button's level-data click closes the panel.
    const Vector2 button{960 + 250, 540 - 150};
    w.Press(0, button);
    w.Release(0, button);
    RunUntil(
        w.engine, [&] { return !panel->activeSelf(); }, 1);
    EXPECT_FALSE(panel->activeSelf());

    auto* joystick = hud->transform().Find("TouchArea")->gameObject().GetComponent<VJoystick>();
    auto* input = hud->transform().Find("Input")->gameObject().GetComponent<InputManager>();
    ASSERT_EQ(input->joystick.get(), joystick);
    int moves = 0;
    input->OnMove.Add([&](Vector2) { ++moves; });
    // With no drag threshold the single move below already counts as a drag.
    w.events.pixelDragThreshold = 0;
    // Starts in the left half, which the touch area covers, and moves 150 px straight up. That is
    // beyond the radius of 100, so the knob must stop 100 units from the circle. One move gives
    // one OnMove call.
    w.Press(1, {300, 600});
    w.MoveTo(1, {300, 450});
    EXPECT_TRUE(joystick->isMoving);
    EXPECT_NEAR(joystick->direction.y, 1, 1e-4f);  // screen y down is canvas y up
    EXPECT_NEAR(joystick->pointer->anchoredPosition().y - joystick->circle->anchoredPosition().y, 100, 1e-3f);
    EXPECT_EQ(moves, 1);
}

TEST(UiLevelDataTest, BadChannelsAreNamedWithTheirPlace) {
    struct Case {
        const char* anims;
        const char* message;
    };
    // Each message is only a part of the expected text, so the wording around it may change. The
    // cases cover an unknown enum value, an unknown key, curve keys out of order and a wrong JSON
    // type.
    const Case cases[] = {
        {R"([{"appearType": "slide"}])", "anims: [0]: appearType"},
        {R"([{"appearType": "move", "speed": 2}])", "anims: [0]: speed: unknown key"},
        {R"([{"appearAC": [[0.5, 0], [0.2, 1]]}])", "progress must not go down"},
        {R"({"appearType": "move"})", "anims: expected a list"},
    };
    // Each case gets a fresh world and error list, so the first error always belongs to that case.
    for (const Case& c : cases) {
        UiWorld w;
        RegisterUiKitTypes(w.engine.types());
        DataErrors errors;
        // The case's text is placed as the value of "anims" in an otherwise valid template, so the
        // errors come from the channels alone.
        const std::string text =
            std::string(R"({"version": 1, "root": {"components": [{"type": "UIAppear", "anims": )") +
            c.anims + "}]}}";
        w.engine.prefabs().AddTemplate("bad", "bad.json", text, errors);
        w.engine.prefabs().Resolve(errors);
        ASSERT_FALSE(errors.empty()) << c.anims;
        const std::string first = FormatDataError(errors[0]);
        // The place must name the file and the component's index, so that a writer of level data
        // can find the entry.
        EXPECT_NE(first.find("bad.json: root.components[0]"), std::string::npos) << first;
        EXPECT_NE(first.find(c.message), std::string::npos) << first;
    }
}

}  // namespace
}  // namespace sh::test
