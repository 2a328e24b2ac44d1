// Every text of every screen stays inside its box, and its box inside the panel, button or plate it sits
// on and inside the screen, at the three screen shapes the game meets: 16:9, 19.5:9 and 4:3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/GameManager.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/KeyValueStore.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/TextCache.h"
#include "player/Player.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/DailyGiftUI.h"
#include "ui/FakeLoad.h"
#include "ui/KeyRemapUI.h"
#include "ui/PauseUI.h"
#include "ui/PepsiUI.h"
#include "ui/RateGame.h"
#include "ui/SettingsUI.h"

namespace sh::test {
namespace {

bool Inside(const Rect& in, const Rect& out, float slack = 1.5f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.width <= out.x + out.width + slack &&
           in.y + in.height <= out.y + out.height + slack;
}

std::string Path(const GameObject& o) {
    std::string p = o.name;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

// What a text is written on: the nearest panel, button or plate above it (a switch's track is not one: its
// label sits beside it).
const Image* Backing(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (const Image* img = t->gameObject().GetComponent<Image>())
            if (img->sprite == "ui/panel" || img->sprite.rfind("ui/button", 0) == 0 ||
                img->sprite == "ui/death_banner" || img->sprite == "ui/gift_tile")
                return img;
    return nullptr;
}

// A plate whose rim is drawn inside its rectangle (canvas units): a label's whole box keeps within the rim,
// not only its letters, so that it does not sit on the edge.
float RimOf(const Image& back) {
    return back.sprite == "ui/gift_tile" ? 8.f : 0.f;
}

Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

bool Overlap(const Rect& a, const Rect& b, float slack = 1.5f) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Where the text's letters are drawn on screen: its measured size placed in its box by its alignment.
Rect DrawnRect(Renderer& renderer, const Text& text, const RectTransform& rt, float scale) {
    const Rect box = rt.ScreenRect();
    TextRequest req;
    req.markup = text.text;
    req.base.bold = text.bold;
    req.base.size = static_cast<float>(text.fontSize) * scale;
    req.wrapWidth = text.wrap ? static_cast<int>(std::lround(box.width)) : 0;
    int w = 0, h = 0;
    renderer.texts().Measure(req, w, h);
    const Vector2 at = Text::AlignmentFractions(text.alignment);
    return {box.x + at.x * (box.width - w), box.y + at.y * (box.height - h), static_cast<float>(w),
            static_cast<float>(h)};
}

// Checks every shown text; `screen` names the screen in failures.
void ExpectTextsFit(GameHarness& game, const std::string& screen, int width, int height) {
    Renderer* renderer = game->GetSystem<Renderer>();
    ASSERT_NE(renderer, nullptr);
    const Rect screenRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    int checked = 0;
    for (Text* text : game->scene().FindObjectsOfType<Text>()) {
        if (text->text.empty() || !text->isActiveAndEnabled()) continue;
        const RectTransform* rt = text->gameObject().GetComponent<RectTransform>();
        const Canvas* canvas = text->gameObject().GetComponentInParent<Canvas>();
        if (!rt || !canvas) continue;
        const float s = canvas->scaleFactor();
        const Rect box = rt->ScreenRect();
        const Rect drawn = DrawnRect(*renderer, *text, *rt, s);
        const float w = drawn.width, h = drawn.height;
        const std::string where = screen + " " + std::to_string(width) + "x" + std::to_string(height) + ": " +
                                  Path(text->gameObject()) + " \"" + text->text + "\"";
        EXPECT_LE(w, box.width + 1.5f) << where << " is wider than its box";
        EXPECT_LE(h, box.height + 1.5f) << where << " is taller than its box";
        EXPECT_TRUE(Inside(drawn, screenRect)) << where << " runs off the screen";
        if (const Image* back = Backing(text->gameObject())) {
            if (const RectTransform* brt = back->gameObject().GetComponent<RectTransform>()) {
                EXPECT_TRUE(Inside(drawn, brt->ScreenRect()))
                    << where << " runs out of " << Path(back->gameObject());
                if (const float rim = RimOf(*back); rim > 0) {
                    EXPECT_TRUE(Inside(box, Inset(brt->ScreenRect(), rim * s)))
                        << where << ": its box reaches over the rim of " << Path(back->gameObject());
                }
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
    // With STILLHOUSE_SCREENS_PNG set, every screen at every shape is written there to look at.
    if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG"))
        game.Screenshot(std::string(dir) + "/" + screen + "_" + std::to_string(width) + "x" +
                        std::to_string(height) + ".png");
}

// On the first days the daily gift's panel stands beside the home title: no letter of the title may run
// under it.
void ExpectTitleClearOfTheGift(GameHarness& game, int width, int height) {
    const DailyGiftUI* gift = game.Find<DailyGiftUI>();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->panel && gift->panel->activeInHierarchy()) << "the gift waits on the first day";
    ASSERT_TRUE(gift->title);
    const Rect panel = gift->panel->GetComponent<RectTransform>()->ScreenRect();
    Renderer& renderer = *game->GetSystem<Renderer>();
    for (Text* text : gift->title->gameObject().GetComponentsInChildren<Text>()) {
        const RectTransform* rt = text->gameObject().GetComponent<RectTransform>();
        const Rect drawn =
            DrawnRect(renderer, *text, *rt, text->gameObject().GetComponentInParent<Canvas>()->scaleFactor());
        EXPECT_FALSE(Overlap(drawn, panel))
            << width << "x" << height << ": " << Path(text->gameObject()) << " runs under the gift panel";
        EXPECT_GE(drawn.x, 0.f) << width << "x" << height << ": " << Path(text->gameObject());
    }
}

struct Aspect {
    const char* name;
    int width, height;
    friend void PrintTo(const Aspect& a, std::ostream* os) { *os << a.width << "x" << a.height; }
};
class TextFitScenarioTest : public ::testing::TestWithParam<Aspect> {};

TEST_P(TextFitScenarioTest, EveryScreenKeepsItsTextsInsideTheirBoxes) {
    {
        const Aspect& a = GetParam();
        GameHarness::Options o;
        o.width = a.width;
        o.height = a.height;
        o.loading = true;
        o.ratePrompt = true;
        GameHarness game(o);
        ASSERT_EQ(game.startError(), "");
        // A returning player, so that the loading screen can be cut short once it has been looked at.
        (*game).prefs().SetInt(FakeLoad::kSeenKey, 1);
        game.Restart();
        game.Frames(70);
        ExpectTextsFit(game, "loading", a.width, a.height);
        game.Tap({a.width / 2.f, a.height / 2.f});
        game.Frames(130);
        ASSERT_NE(GamePlay::instance(*game), nullptr);
        ExpectTextsFit(game, "home", a.width, a.height);
        ExpectTitleClearOfTheGift(game, a.width, a.height);

        PauseUI& pause = *game.Find<PauseUI>();
        pause._open();
        game.Frames(40);
        ExpectTextsFit(game, "settings", a.width, a.height);
        pause.panel->remap->_open();
        game.Frames(40);
        ExpectTextsFit(game, "controls", a.width, a.height);
        pause.panel->remap->_back();
        pause._close();
        game.Frames(40);

        game.PressPlay();
        pause._open();
        game.Frames(40);
        ExpectTextsFit(game, "pause", a.width, a.height);
        pause._close();
        game.Frames(40);

        auto* rate = dynamic_cast<RateGame*>(GameManager::instance(*game)->rateGame.get());
        ASSERT_NE(rate, nullptr);
        rate->playCount = rate->maxPlayCount;
        rate->CheckRate();
        game.Frames(40);
        ExpectTextsFit(game, "rate prompt", a.width, a.height);
        rate->_Rate();
        game.Frames(5);
        ExpectTextsFit(game, "rate thanks", a.width, a.height);
        rate->_Close();

        GamePlay::instance(*game)->Victory();
        game.Frames(60);
        ExpectTextsFit(game, "end screen", a.width, a.height);

        o.loading = false;
        GameHarness died(o);
        died.Frames(2);
        died.PressPlay();
        GamePlay::instance(*died)->player->GetHit(500, 1, EMonster::RoomMonster_Seek);
        PepsiUI& death = *died.Find<PepsiUI>();
        for (int i = 0; i < 200 && !(death.btnsParent && death.btnsParent->activeInHierarchy()); ++i) {
            died.Tap({20, 20});
            died.Frames(6);
        }
        died.Frames(30);
        ExpectTextsFit(died, "death screen", a.width, a.height);
    }
}

// One test per shape, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Shapes, TextFitScenarioTest,
                         ::testing::Values(Aspect{"16_9", 960, 540}, Aspect{"19_5_9", 1170, 540},
                                           Aspect{"4_3", 720, 540}),
                         [](const ::testing::TestParamInfo<Aspect>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sh::test
