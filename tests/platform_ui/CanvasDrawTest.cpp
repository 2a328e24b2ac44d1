#include <SDL.h>
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/CanvasGroup.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/TextCache.h"

namespace sh::test {
namespace {

struct DrawWorld : UiWorld {
    DrawWorld() : UiWorld(640, 360, true) {}
    // Red, green, blue of a pixel of the last frame, 0..255.
    std::array<int, 3> Pixel(int x, int y) const {
        SDL_Surface* s = display.offscreenSurface();
        Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return {r, g, b};
    }
    bool IsRed(int x, int y) const {
        auto p = Pixel(x, y);
        return p[0] > 200 && p[1] < 40 && p[2] < 40;
    }
};

// The screen is a third of the reference size: canvas point (x, y) is pixel (x / 3, 360 - y / 3).
TEST(CanvasDrawTest, ImagesDrawAtTheirRectsInHierarchyOrder) {
    DrawWorld w;
    Image* red = w.Box("red", {300, 540}, {300, 300});  // pixels x 50..150, y 130..230
    red->color = {1, 0, 0, 1};
    Image* cover = w.Box("cover", {450, 540}, {300, 300});  // a later sibling over its right part
    cover->color = {0, 0, 1, 1};
    Image* bar = w.Box("bar", {1200, 540}, {600, 60});  // x 300..500; half filled from the left
    bar->color = {1, 0, 0, 1};
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.IsRed(60, 180));
    EXPECT_FALSE(w.IsRed(140, 180));  // under the cover
    EXPECT_GT(w.Pixel(140, 180)[2], 200);
    EXPECT_FALSE(w.IsRed(40, 180));  // outside
    EXPECT_TRUE(w.IsRed(320, 180));
    EXPECT_FALSE(w.IsRed(480, 180));  // the unfilled half
    EXPECT_GE(w.renderer->stats().screenQuads, 3);
}

TEST(CanvasDrawTest, CanvasGroupFadeAndHiddenCanvasesChangeWhatIsDrawn) {
    DrawWorld w;
    Image* red = w.Box("red", {300, 540}, {300, 300});
    red->color = {1, 0, 0, 1};
    auto* group = red->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0;
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.IsRed(100, 180));
    group->alpha = 1;
    w.canvas->gameObject().SetActive(false);
    w.engine.Frame(1.f / 60);
    EXPECT_FALSE(w.IsRed(100, 180));
    w.canvas->gameObject().SetActive(true);
    w.engine.Frame(1.f / 60);
    EXPECT_TRUE(w.IsRed(100, 180));
}

TEST(CanvasDrawTest, TextDrawsInsideItsRect) {
    DrawWorld w;
    if (!w.renderer->texts().fontFound()) GTEST_SKIP() << "no font on this machine";
    GameObject* o =
        w.Element("label", &w.canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 300}, {900, 300});
    auto* text = o->AddComponent<Text>();
    text->text = "Reached <color=green>12/49</color> Doors";
    text->fontSize = 90;
    text->color = {1, 0, 0, 1};
    w.engine.Frame(1.f / 60);
    // Label pixels: x 100..400, y 160..260. Some red and some green land inside, none outside.
    int red = 0, green = 0, outside = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            auto p = w.Pixel(x, y);
            bool ink = p[0] > 128 || p[1] > 128;
            bool inside = x >= 100 && x < 400 && y >= 160 && y < 260;
            if (ink && !inside) ++outside;
            if (inside && p[0] > 128 && p[1] < 80) ++red;
            if (inside && p[1] > 100 && p[0] < 80) ++green;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace sh::test
