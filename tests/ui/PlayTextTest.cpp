/*
 * Exercises the typewriter hint: cutting marked-up content into runs, the pace of typing, markup
 * kept while a word is half typed, how often a hint is shown, and its life and fade. Apart from
 * the splitting test, which calls a pure function, each test builds its own UiWorld and an
 * inactive hint, starts it with _Play or ForcePlay, and steps the engine with RunUntil until a
 * condition holds. _Play respects the count of earlier showings, ForcePlay overrides it. That
 * count lives in the engine's prefs under the content itself, so it outlasts a single start.
 */
#include <gtest/gtest.h>

#include "UiKitWorld.h"
#include "platform/CanvasGroup.h"
#include "platform/KeyValueStore.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

using Part = PlayText::ContentPart;

struct Hint {
    GameObject* object;
    Text* text;
    CanvasGroup* group;
    PlayText* play;
};

// An inactive hint widget over a UI text.
Hint MakeHint(UiWorld& w, const std::string& content) {
    GameObject* o =
        w.Element("hint", &w.canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 120});
    // Inactive from the outset, so that a test can tell from activeSelf whether a start went
    // through or was refused.
    o->SetActive(false);
    auto* text = o->AddComponent<Text>();
    auto* group = o->AddComponent<CanvasGroup>();
    auto* play = o->AddComponent<PlayText>();
    play->text = text;
    play->canvasGroup = group;
    play->content = content;
    play->mute = true;
    return {o, text, group, play};
}

TEST(PlayTextTest, SplitsFlatMarkupIntoTaggedRuns) {
    struct Case {
        std::string content;
        std::vector<Part> parts;
    };
    // Plain stretches have empty tags on both sides. A tag pair around nothing yields no part, and
    // empty content yields no parts at all rather than one empty part.
    const std::vector<Case> cases = {
        {"Need a <color=green>Key</color>!",
         {{"", "Need a ", ""}, {"<color=green>", "Key", "</color>"}, {"", "!", ""}}},
        {"<b>Run</b> now", {{"<b>", "Run", "</b>"}, {"", " now", ""}}},
        {"<i>a</i><color=red>b</color>", {{"<i>", "a", "</i>"}, {"<color=red>", "b", "</color>"}}},
        {"plain", {{"", "plain", ""}}},
        {"<b></b>x", {{"", "x", ""}}},
        {"", {}},
        {"déjà vu", {{"", "déjà vu", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayText::GetContentParts(c.content), c.parts) << c.content;
}

TEST(PlayTextTest, WaitsLongerAfterPunctuation) {
    UiWorld w;
    Hint h = MakeHint(w, "Hello, world.");
    // With a life time of 0 the finished text simply stays up.
    h.play->ForcePlay(0, 0);
    // Steps of 1 ms: the time each character stays the last one typed.
    std::vector<double> shownAt;
    std::string last;
    RunUntil(
        w.engine,
        [&] {
            // Only a change of the text is recorded, so each entry is the moment one more
            // character appeared.
            if (h.text->text != last) {
                last = h.text->text;
                shownAt.push_back(w.engine.time().unscaledTime());
            }
            return !h.play->IsPlaying;
        },
        5, 0.001f);
    // The end of typing closes the last interval: 13 characters give 13 entries, and this one
    // makes 14, enough to measure 13 waits.
    shownAt.push_back(w.engine.time().unscaledTime());
    ASSERT_EQ(shownAt.size(), 14u);
    // The comma at index 5 holds for 0.2 s and the full stop at index 12 for 0.5 s. That last wait
    // counts as playing, since IsPlaying drops only after it.
    const std::vector<double> waits = {0.02, 0.02, 0.02, 0.02, 0.02, 0.2, 0.02,
                                       0.02, 0.02, 0.02, 0.02, 0.02, 0.5};
    // Both ends of an interval are seen only on a 1 ms step, hence a tolerance of a few steps.
    for (std::size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(shownAt[i + 1] - shownAt[i], waits[i], 0.0025) << "after character " << i;
    EXPECT_EQ(h.text->text, "Hello, world.");
}

TEST(PlayTextTest, ColourTagsSurviveTypingCharacterByCharacter) {
    UiWorld w;
    // The expected colour comes from the same parser, so the test does not depend on which shade
    // the name stands for.
    const Color green = ParseRichText("<color=green>x</color>")[0].style.color;
    Hint h = MakeHint(w, "Need a <color=green>Key</color>!");
    h.play->ForcePlay(0, 0);
    // Stops inside the tagged word, when its colour must already apply to the single letter typed.
    RunUntil(w.engine, [&] { return StripRichText(h.text->text) == "Need a K"; });
    auto runs = ParseRichText(h.text->text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "K");
    EXPECT_EQ(runs[1].style.color, green);
    RunUntil(w.engine, [&] { return !h.play->IsPlaying; });
    runs = ParseRichText(h.text->text);
    // The three runs are "Need a ", "Key" and "!"; the last one is white again, so the colour does
    // not leak past its closing tag.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "Key");
    EXPECT_EQ(runs[1].style.color, green);
    EXPECT_EQ(runs[2].style.color, Color::White());

    // Nested tags are typed by shown characters with every open tag kept.
    Hint nested = MakeHint(w, "<b><color=red>Hot</color></b> tea");
    nested.play->ForcePlay(0, 0);
    RunUntil(w.engine, [&] { return StripRichText(nested.text->text) == "Ho"; });
    runs = ParseRichText(nested.text->text);
    // Both letters carry the same bold and red style, so they form a single run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_EQ(runs[0].style.color, ParseRichText("<color=red>x</color>")[0].style.color);
    RunUntil(w.engine, [&] { return !nested.play->IsPlaying; });
    EXPECT_EQ(StripRichText(nested.text->text), "Hot tea");
}

// Seventy percent of the ten characters is seven. The content has no markup, so the length of the
// shown text equals the number of characters typed.
TEST(PlayTextTest, OrdinaryHintShowsTwiceAndIsCountedAtSeventyPercent) {
    UiWorld w;
    const std::string content = "abcdefghij";
    Hint h = MakeHint(w, content);
    auto& prefs = w.engine.prefs();

    // Finished before 7 of the 10 characters were typed: not counted.
    h.play->_Play(0);
    RunUntil(w.engine, [&] { return h.text->text.size() >= 3; });
    // Finish shows the whole text at once, yet the skipped characters do not count as typed.
    h.play->Finish();
    EXPECT_FALSE(h.play->IsPlaying);
    EXPECT_EQ(h.text->text, content);
    // One more frame gives a late count the chance to show up before the prefs are read.
    w.engine.Frame(1.f / 60);
    EXPECT_EQ(prefs.GetInt(content), 0);

    for (int shown = 1; shown <= 2; ++shown) {
        h.play->_Play(0);
        RunUntil(w.engine, [&] { return h.text->text.size() >= 7; });
        EXPECT_EQ(prefs.GetInt(content), shown) << "counted as the 7th character is typed";
        RunUntil(w.engine, [&] { return !h.play->IsPlaying; });
    }

    // Shown twice: the ordinary start does nothing at all, not even activating the widget.
    h.object->SetActive(false);
    h.play->_Play(0);
    EXPECT_FALSE(h.object->activeSelf());
    // The forced start still types, and counts.
    h.play->ForcePlay(0, 3);
    EXPECT_TRUE(h.object->activeSelf());
    EXPECT_EQ(h.play->lifeTime, 3);
    RunUntil(w.engine, [&] { return !h.play->IsPlaying; });
    // The forced showing raises the count past the limit of two that stops _Play.
    EXPECT_EQ(prefs.GetInt(content), 3);
    EXPECT_EQ(h.play->showedTime(), 3);
}

// Both starts are refused before anything is stored: the life time of 5 passed to ForcePlay never
// reaches the widget.
TEST(PlayTextTest, EmptyContentDoesNothing) {
    UiWorld w;
    Hint h = MakeHint(w, "");
    h.play->_Play(0);
    h.play->ForcePlay(0, 5);
    EXPECT_FALSE(h.object->activeSelf());
    EXPECT_EQ(h.play->lifeTime, 0);
}

TEST(PlayTextTest, TypesWhilePausedThenFadesOutWhenItsLifeIsOver) {
    UiWorld w;
    Hint h = MakeHint(w, "Hi.");
    // With game time stopped, typing can only finish if it runs on unscaled time.
    w.engine.time().SetTimeScale(0);
    h.play->ForcePlay(0.1f, 1);
    EXPECT_TRUE(h.play->IsPlaying);
    EXPECT_EQ(h.text->text, "");
    RunUntil(w.engine, [&] { return !h.play->IsPlaying; });
    EXPECT_EQ(h.text->text, "Hi.");
    // The life time counts game time: paused, the text stays.
    RunUntil(
        w.engine, [] { return false; }, 2);
    // Two seconds went by, twice the life time of 1 s, without starting the fade.
    EXPECT_TRUE(h.object->activeSelf());
    EXPECT_EQ(h.group->alpha, 1);

    w.engine.time().SetTimeScale(1);
    // RunUntil returns the seconds it took. None of the life was used up during the pause, so the
    // full second is still to come.
    const double life = RunUntil(w.engine, [&] { return h.group->alpha < 1; });
    EXPECT_NEAR(life, 1, 0.05);
    const double fade = RunUntil(w.engine, [&] { return h.group->alpha <= 0; });
    EXPECT_NEAR(fade, 0.25, 0.05);
    RunUntil(
        w.engine, [&] { return !h.object->activeSelf(); }, 0.1);
    // Once faded, the widget switches itself off and clears its text.
    EXPECT_FALSE(h.object->activeSelf());
    EXPECT_EQ(h.text->text, "");

    // Fading an inactive widget does nothing.
    h.play->lifeTime = 4;
    h.play->_Disable(0);
    EXPECT_EQ(h.play->lifeTime, 4);
}

TEST(PlayTextTest, RestartingDuringTheFadeKeepsTheNewText) {
    UiWorld w;
    Hint h = MakeHint(w, "One.");
    h.play->ForcePlay(0, 0);
    RunUntil(w.engine, [&] { return !h.play->IsPlaying; });
    h.play->_Disable(0);
    RunUntil(
        w.engine, [] { return false; }, 0.1);
    // The restart comes 0.1 s into a fade of about 0.25 s, so the old fade is still under way.
    h.play->SetText("Two.");
    h.play->ForcePlay(0, 0);
    RunUntil(
        w.engine, [] { return false; }, 1);
    // A second is well past the old fade's end. Had it survived the restart, it would have hidden
    // the widget and wiped the new text.
    EXPECT_TRUE(h.object->activeSelf());
    EXPECT_EQ(h.group->alpha, 1);
    EXPECT_EQ(h.text->text, "Two.");
}

}  // namespace
}  // namespace sh::test
