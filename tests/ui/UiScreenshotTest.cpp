#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiKitWorld.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "player/VJoystick.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

// Draws a hint half typed and the joystick held up and to the right with the game's own art, and checks
// that the knob and the coloured word land where they should. With STILLHOUSE_UIKIT_PNG set the picture is
// also written there, to look at.
TEST(UiScreenshotTest, TypingHintAndHeldJoystickDrawWhereTheyShould) {
    UiWorld w(960, 540, true);
    auto* cam = w.engine.scene().CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0.08f, 0.07f, 0.09f, 1};
    w.events.pixelDragThreshold = 0;

    GameObject* area =
        w.Element("TouchArea", &w.canvas->gameObject(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
    area->AddComponent<Image>()->color = Color::Clear();
    auto* group = area->AddComponent<CanvasGroup>();
    GameObject* base = w.Element("Circle", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {240, 240});
    base->AddComponent<Image>()->sprite = "ui/joystick_base";
    GameObject* knob = w.Element("Pointer", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {110, 110});
    knob->AddComponent<Image>()->sprite = "ui/joystick_knob";
    area->SetActive(false);
    auto* joystick = area->AddComponent<VJoystick>();
    joystick->circle = base->GetComponent<RectTransform>();
    joystick->pointer = knob->GetComponent<RectTransform>();
    joystick->canvasGroup = group;
    area->SetActive(true);

    GameObject* panel = w.Element("HintPanel", &w.canvas->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                  {0, -60}, {1100, 140});
    auto* back = panel->AddComponent<Image>();
    back->sprite = "ui/panel";
    GameObject* label = w.Element("Hint", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-60, -20});
    label->SetActive(false);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    auto* play = label->AddComponent<PlayText>();
    play->text = text;
    play->mute = true;
    play->content = "You need a <color=green>Key</color> to open this door.";

    play->ForcePlay(0, 0);
    RunUntil(w.engine, [&] { return StripRichText(text->text) == "You need a Ke"; });
    // The finger goes down at canvas (420, 400) and drags 200 units up and to the right.
    w.Press(0, {210, 540 - 200});
    w.MoveTo(0, {210 + 71, 540 - 200 - 71});
    ASSERT_TRUE(joystick->isMoving);
    w.engine.Frame(1.f / 60);

    SDL_Surface* s = w.display.offscreenSurface();
    ASSERT_NE(s, nullptr);
    auto pixel = [s](int x, int y) {
        Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    // The knob is held on the ring: 120 units (60 px) from the base centre, up and to the right.
    const auto bg = pixel(20, 520);
    const int kx = 210 + 42, ky = 340 - 42;
    const auto k = pixel(kx, ky);
    EXPECT_NE(k, bg) << "knob drawn at the ring";
    // Somewhere along the hint a green pixel shows the coloured word typed so far.
    bool green = false;
    for (int y = 60; y < 110 && !green; ++y)
        for (int x = 200; x < 760 && !green; ++x) {
            auto p = pixel(x, y);
            green = p[1] > 120 && p[1] > p[0] + 60 && p[1] > p[2] + 60;
        }
    EXPECT_TRUE(green);

    const char* out = std::getenv("STILLHOUSE_UIKIT_PNG");
    const std::string path = out && *out ? out : w.dir.path + "/uikit.png";
    EXPECT_TRUE(w.display.SaveScreenshot(path));
}

}  // namespace
}  // namespace sh::test
