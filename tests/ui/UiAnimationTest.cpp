/*
 * Plays the UI animation components in small scenes and compares transforms, alphas and event
 * times with values worked out by hand. Each test builds its own UiWorld, configures objects,
 * activates or calls them, and steps the engine with Frame or RunUntil. Where activation itself
 * plays the animation, the object has to be inactive while its settings are made. A Recorder
 * hooked to the events keeps their order and real times. Time tolerances are multiples of kFrame,
 * because a change is only seen at a frame boundary.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiKitWorld.h"
#include "platform/CanvasGroup.h"
#include "platform/SpriteRenderer.h"
#include "ui/ClosePanel.h"
#include "ui/LoopAnim.h"
#include "ui/ObjectAppear.h"
#include "ui/RotateUI.h"
#include "ui/SortingOrderByY.h"
#include "ui/UIAppear.h"

namespace sh::test {
namespace {

// Equal to RunUntil's default step, so single frames and RunUntil runs advance the clock alike.
constexpr float kFrame = 1.f / 60;

struct Panel {
    GameObject* object;
    CanvasGroup* group;
    UIAppear* appear;
};

// An inactive element with a canvas group and an appearance of the given channels.
Panel MakePanel(UiWorld& w, std::vector<AppearAnim> anims, bool fading, Vector2 pos = {0, 0}) {
    // Anchors and pivot are all central, so `pos` counts from the canvas centre and reads back
    // unchanged as localPosition.
    GameObject* o = w.Element("panel", &w.canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos,
                              {400, 300});
    // Must come before the components are added: activation plays the appearance, which would
    // otherwise start with unset channels and durations.
    o->SetActive(false);
    auto* group = o->AddComponent<CanvasGroup>();
    auto* ui = o->AddComponent<UIAppear>();
    ui->anims = std::move(anims);
    ui->fading = fading;
    // The two durations differ, so a test waiting 0.3 s for closing would notice if the opening's
    // 0.5 s were used.
    ui->duration = 0.5f;
    ui->closeDuration = 0.3f;
    return {o, group, ui};
}

// `start` is read by channel: the move tests expect it added to the rest position, (100, 50) + (0,
// -300) = (100, -250), while the scale tests read it back as the scale itself. Only the opening
// ease varies; closing is linear throughout.
AppearAnim Channel(EAppearType type, Vector3 start, Ease ease = Ease::Linear) {
    AppearAnim a;
    a.appearType = type;
    a.startValue = start;
    a.ease = ease;
    a.closeEase = Ease::Linear;
    return a;
}

// With a duration of 0.5 s the expected timeline is: start event on the first frame, full alpha
// 0.25 s later, finish event at 0.5 s, callback 0.2 s after that. All of it is measured on the
// unscaled clock, since the game clock stands still here.
TEST(UIAppearTest, FadingAppearanceIsOpaqueHalfwayThenFinishesWithItsChannelsEvenWhilePaused) {
    UiWorld w;
    auto* rec = w.canvas->gameObject().AddComponent<Recorder>();
    Panel p = MakePanel(w, {Channel(EAppearType::scale, {0, 0, 1})}, true);
    p.appear->onStartEvt = RecordingEvent(rec, "start");
    p.appear->onFinishEvt = RecordingEvent(rec, "finish");
    w.engine.time().SetTimeScale(0);  // the pause screen animates too

    const double t0 = w.engine.time().unscaledTime();
    bool called = false;
    double calledAt = 0;
    // The call itself activates the object and puts it in its start state, so alpha, interactable
    // and scale are checked before a frame has run. The 0.2 is the wait between the finish event
    // and this callback.
    p.appear->Appear(
        [&] {
            called = true;
            calledAt = w.engine.time().unscaledTime();
        },
        0.2f);
    EXPECT_TRUE(p.object->activeSelf());
    EXPECT_EQ(p.group->alpha, 0);
    EXPECT_FALSE(p.group->interactable);
    EXPECT_EQ(p.object->transform().localScale(), (Vector3{0, 0, 1}));

    w.engine.Frame(kFrame);  // the appear delay of 0 ends: the channels start
    ASSERT_EQ(rec->calls, std::vector<std::string>{"start"});
    EXPECT_TRUE(p.group->interactable);
    // Real time of the start event, the zero point for the two measurements below.
    const double start = rec->times[0];

    // RunUntil counts only from its own call, so the check uses the clock and the recorded start;
    // the returned value is just printed on failure.
    const double opaque = RunUntil(w.engine, [&] { return p.group->alpha >= 1; });
    EXPECT_NEAR(w.engine.time().unscaledTime() - start, 0.25, kFrame * 1.5) << opaque;
    // Linear motion after 0.25 of 0.5 s is at about 0.5, and one frame adds 0.033, so 0.6 leaves
    // room for a late frame.
    EXPECT_LT(p.object->transform().localScale().x, 0.6f);  // the motion is only halfway
    EXPECT_TRUE(rec->calls.size() == 1);

    RunUntil(w.engine, [&] { return rec->calls.size() == 2; });
    EXPECT_NEAR(rec->times[1] - start, 0.5, kFrame * 1.5);
    EXPECT_NEAR(p.object->transform().localScale().x, 1, 1e-4f);
    EXPECT_FALSE(called);
    RunUntil(w.engine, [&] { return called; });
    EXPECT_NEAR(calledAt - rec->times[1], 0.2, kFrame * 1.5);
    // 0.5 s of channels plus the 0.2 s wait, less one frame for rounding at frame boundaries.
    EXPECT_GT(calledAt - t0, 0.7 - kFrame);
}

TEST(UIAppearTest, MoveChannelRisesIntoPlaceAndClosingSendsItBackDown) {
    UiWorld w;
    Panel p = MakePanel(w, {Channel(EAppearType::move, {0, -300, 0}, Ease::OutQuad)}, false, {100, 50});
    p.object->SetActive(true);  // activation plays the appearance by itself
    // Set during activation, before a frame has run: 50 - 300 = -250.
    EXPECT_EQ(p.object->transform().localPosition(), (Vector3{100, -250, 0}));
    EXPECT_EQ(p.group->alpha, 0);
    w.engine.Frame(kFrame);
    EXPECT_EQ(p.group->alpha, 1);  // no fading: opaque at once
    // OutQuad approaches its end without overshooting, so y reaches 50 only at the rest position;
    // the extra frame shows that it stays there.
    RunUntil(w.engine, [&] { return p.object->transform().localPosition().y >= 50; });
    w.engine.Frame(kFrame);
    EXPECT_EQ(p.object->transform().localPosition(), (Vector3{100, 50, 0}));

    // Switched on only for the way out, so the closing has to bring alpha from 1 down to 0.
    p.appear->fading = true;
    bool closed = false;
    p.appear->Close([&] { closed = true; }, true, 0);
    const double took = RunUntil(w.engine, [&] { return closed; });
    // closeDuration plus one frame is about 0.317 s, accepted within 0.025 s; the opening's 0.5 s
    // would fail.
    EXPECT_NEAR(took, 0.3 + kFrame, kFrame * 1.5);
    EXPECT_FALSE(p.object->activeSelf());
    EXPECT_EQ(p.group->alpha, 0);
    EXPECT_NEAR(p.object->transform().localPosition().y, -250, 1e-3f);

    // Closing an inactive element does nothing, not even its callback.
    bool again = false;
    p.appear->Close([&] { again = true; }, true, 0);
    w.engine.Frame(kFrame);
    EXPECT_FALSE(again);
}

TEST(UIAppearTest, DeactivatingFreezesTheChannelsWhereTheyAre) {
    UiWorld w;
    Panel p = MakePanel(w, {Channel(EAppearType::rotate, {0, 0, 90})}, true);
    p.object->SetActive(true);
    // Ten frames are 0.167 s, roughly a third of the 0.5 s, so angle and alpha are caught well
    // between their ends.
    for (int i = 0; i < 10; ++i) w.engine.Frame(kFrame);
    p.object->SetActive(false);
    const Vector3 frozen = p.object->transform().localEulerAngles();
    const float alpha = p.group->alpha;
    // Another 0.667 s would be enough to finish the motion if it still ran, so exact equality
    // afterwards proves that it stopped.
    for (int i = 0; i < 40; ++i) w.engine.Frame(kFrame);
    EXPECT_EQ(p.object->transform().localEulerAngles(), frozen);
    EXPECT_EQ(p.group->alpha, alpha);
    EXPECT_GT(frozen.z, 1);
    EXPECT_LT(frozen.z, 89);
}

TEST(UIAppearTest, UnsetEaseFollowsTheCustomCurve) {
    UiWorld w;
    AppearAnim pop = Channel(EAppearType::scale, {0, 0, 1}, Ease::Unset);
    pop.appearAC.keys = {{0, 0}, {0.7f, 1.2f}, {1, 1}};  // overshoots to 120 % of the way at 70 %
    Panel p = MakePanel(w, {pop}, false);
    p.object->SetActive(true);
    float peak = 0;
    // The condition serves as a probe: it runs before each frame and returns false, so the loop
    // goes on for the full 0.6 s while the largest scale is kept.
    RunUntil(
        w.engine,
        [&] {
            peak = std::max(peak, p.object->transform().localScale().x);
            return false;
        },
        0.6);
    // The curve peaks at 0.7 * 0.5 = 0.35 s, which may fall between two frames. It rises by 3.43
    // and falls by 1.33 a second, so the nearer sample is at most about 0.016 too low.
    EXPECT_NEAR(peak, 1.2f, 0.02f);
    EXPECT_NEAR(p.object->transform().localScale().x, 1, 1e-4f);
}

TEST(ClosePanelTest, InactivePanelCallsBackAtOnceWithoutEvents) {
    UiWorld w;
    auto* rec = w.canvas->gameObject().AddComponent<Recorder>();
    GameObject* root = w.Element("root", &w.canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    root->SetActive(false);
    auto* panel = root->AddComponent<ClosePanel>();
    panel->onStartCloseEvt = RecordingEvent(rec, "startClose");
    panel->onCloseEvt = RecordingEvent(rec, "close");
    bool done = false;
    // The callback runs inside the call, without a frame and without the 1 s delay.
    // UIAppear::Close differs here: on an inactive element it drops the callback.
    panel->Close([&] { done = true; }, false, 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(rec->calls.empty());
}

TEST(ClosePanelTest, ClosesEveryElementAndDeactivatesAfterTheSlowest) {
    UiWorld w;
    auto* rec = w.canvas->gameObject().AddComponent<Recorder>();
    GameObject* root = w.Element("root", &w.canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    root->SetActive(false);
    auto* panel = root->AddComponent<ClosePanel>();
    panel->onOpenEvt = RecordingEvent(rec, "open");
    panel->onStartCloseEvt = RecordingEvent(rec, "startClose");
    panel->onCloseEvt = RecordingEvent(rec, "close");
    std::vector<UIAppear*> parts;
    for (float closeDuration : {0.2f, 0.6f}) {
        GameObject* o = w.Element("part", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
        // The part gets its own inactive flag besides the root's, so ActiveAll has to activate the
        // parts as well as the root.
        o->SetActive(false);
        o->AddComponent<CanvasGroup>();
        auto* ui = o->AddComponent<UIAppear>();
        ui->anims = {Channel(EAppearType::scale, {0, 0, 1})};
        ui->closeDuration = closeDuration;
        parts.push_back(ui);
        panel->UpdateUIAppear(ui, true);
    }
    panel->UpdateUIAppear(parts[0], true);  // already listed: not twice
    EXPECT_EQ(panel->uIAppears.size(), 2u);

    panel->ActiveAll();
    EXPECT_EQ(rec->calls, std::vector<std::string>{"open"});
    EXPECT_TRUE(parts[0]->gameObject().activeSelf() && parts[1]->gameObject().activeSelf());
    // Lets both openings end, so that the closing starts from full scale.
    RunUntil(
        w.engine, [] { return false; }, 0.7);
    EXPECT_NEAR(parts[1]->transform().localScale().x, 1, 1e-4f);

    bool done = false;
    panel->Close([&] { done = true; }, false, 0.1f);
    const double took = RunUntil(w.engine, [&] { return done; });
    // The 0.1 s delay plus the slower part's 0.6 s. The parts close side by side; one after the
    // other they would take 0.1 + 0.2 + 0.6 = 0.9 s.
    EXPECT_NEAR(took, 0.1 + 0.6, kFrame * 2.5);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"open", "startClose", "close"}));
    // Elements are closed but left active: the panel's deactivation hides them.
    EXPECT_TRUE(parts[0]->gameObject().activeSelf());
    EXPECT_NEAR(parts[0]->transform().localScale().x, 0, 1e-4f);

    // Without the main events, only the callback.
    panel->ActiveAll();
    rec->calls.clear();
    panel->_close(true);
    RunUntil(w.engine, [&] { return !root->activeSelf(); });
    EXPECT_TRUE(rec->calls.empty());
}

TEST(ClosePanelTest, ClosesWhileTheGameIsPaused) {
    UiWorld w;
    GameObject* root = w.Element("root", &w.canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* panel = root->AddComponent<ClosePanel>();
    GameObject* o = w.Element("part", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    o->AddComponent<CanvasGroup>();
    auto* ui = o->AddComponent<UIAppear>();
    ui->anims = {Channel(EAppearType::scale, {0, 0, 1})};
    ui->closeDuration = 0.3f;
    panel->UpdateUIAppear(ui, true);
    RunUntil(
        w.engine, [] { return false; }, 0.6);

    // Paused only once the opening is over, so just the closing delay and the closing motion have
    // to run without game time.
    w.engine.time().SetTimeScale(0);
    bool done = false;
    panel->Close([&] { done = true; }, false, 0.2f);
    // The limit counts unscaled time and so ends the loop even if the closing hangs; 2 s is ample
    // for 0.2 + 0.3 s.
    RunUntil(
        w.engine, [&] { return done; }, 2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(root->activeSelf());
}

TEST(ObjectAppearTest, GrowsToItsTargetAndFadesTheSpriteInGameTime) {
    UiWorld w;
    auto* rec = w.canvas->gameObject().AddComponent<Recorder>();
    GameObject* o = w.engine.scene().CreateGameObject("notice");
    o->SetActive(false);
    o->transform().SetLocalPosition({2, 3, 0});
    // Position, angle, sprite alpha and scaleTarget all differ from plain defaults, so the end
    // checks show that each channel returns to the object's own values.
    o->transform().SetLocalEulerAngles({0, 0, 30});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->color.a = 0.8f;
    auto* ap = o->AddComponent<ObjectAppear>();
    ap->fading = true;
    ap->scaleTarget = {1.5f, 1.5f, 1};
    ap->anims = {Channel(EAppearType::scale, {0, 0, 1}), Channel(EAppearType::rotate, {0, 0, -60}),
                 Channel(EAppearType::move, {0, 1, 0})};
    ap->onFinishEvt = RecordingEvent(rec, "finish");

    o->SetActive(true);  // playOnShow
    EXPECT_EQ(sprite->color.a, 0);
    // The move channel's start is an offset: 3 + 1 = 4.
    EXPECT_EQ(o->transform().localPosition(), (Vector3{2, 4, 0}));
    const double took = RunUntil(w.engine, [&] { return !rec->calls.empty(); });
    EXPECT_NEAR(took, 0.5 + kFrame, kFrame * 1.5);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(o->transform().localEulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(o->transform().localPosition().y, 3, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.8f, 1e-4f);

    // Paused: the motion plays, the sprite's fade waits for game time.
    w.engine.time().SetTimeScale(0);
    ap->Appear();
    RunUntil(
        w.engine, [] { return false; }, 0.6);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(sprite->color.a, 0);

    // Without playOnShow, showing it plays nothing.
    o->SetActive(false);
    ap->playOnShow = false;
    // A scale of 1 is neither the channel's start of 0 nor the target of 1.5, so playing or
    // resetting would both show.
    o->transform().SetLocalScale({1, 1, 1});
    o->SetActive(true);
    w.engine.Frame(kFrame);
    EXPECT_EQ(o->transform().localScale().x, 1);
}

TEST(LoopAnimTest, PulsesUpAndBackUntilDeactivated) {
    UiWorld w;
    GameObject* o = w.engine.scene().CreateGameObject("icon");
    auto* loop = o->AddComponent<LoopAnim>();  // 0.3 s delay, to 1.1 in 0.25 s, back in 0.38 s
    (void)loop;
    float peak = 0;
    double peakAt = 0;
    RunUntil(
        w.engine,
        [&] {
            float s = o->transform().localScale().x;
            // The strict comparison keeps the time at which the peak was first reached.
            if (s > peak) {
                peak = s;
                peakAt = w.engine.time().time();
            }
            return false;
        },
        0.3 + 0.25 + 0.38);
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
    EXPECT_NEAR(peakAt, 0.3 + 0.25, kFrame * 2.5);
    EXPECT_NEAR(o->transform().localScale().x, 1, 0.01f);

    // A tenth of a second into the next round the scale must be above 1 again, so the 0.3 s delay
    // comes only before the first pulse.
    RunUntil(
        w.engine, [] { return false; }, 0.1);
    o->SetActive(false);
    const float frozen = o->transform().localScale().x;
    EXPECT_GT(frozen, 1);
    RunUntil(
        w.engine, [] { return false; }, 0.5);
    EXPECT_EQ(o->transform().localScale().x, frozen);
}

TEST(LoopAnimTest, BlinksAUiImageBetweenItsAlphaAndTheTarget) {
    UiWorld w;
    Image* icon = w.Box("icon", {100, 100}, {50, 50});
    icon->color.a = 0.9f;
    icon->gameObject().SetActive(false);
    auto* loop = icon->gameObject().AddComponent<LoopAnim>();
    loop->loopType = ELoop::fading;
    loop->to = 0.2f;
    icon->gameObject().SetActive(true);
    float lowest = 1, highestAfter = 0;
    RunUntil(
        w.engine,
        [&] {
            lowest = std::min(lowest, icon->color.a);
            // Counts only after the low point has been reached; otherwise the starting alpha of
            // 0.9 would pass as the way back.
            if (lowest < 0.21f) highestAfter = std::max(highestAfter, icon->color.a);
            return false;
        },
        0.25 + 0.38 + 0.1);
    // The 0.73 s run holds 0.25 s down, 0.38 s back and 0.1 s to spare, so it has no room for the
    // 0.3 s delay of the scale pulse.
    EXPECT_NEAR(lowest, 0.2f, 1e-4f);
    EXPECT_NEAR(highestAfter, 0.9f, 1e-4f);
}

TEST(RotateUITest, TurnsClockwiseAndWrapsKeepingTheSign) {
    UiWorld w;
    auto* spin = w.engine.scene().CreateGameObject("spinner")->AddComponent<RotateUI>();
    // The limit is a hair below 1 s so that rounding in the summed clock cannot add a 101st frame,
    // which would turn it 1.5 degrees too far.
    RunUntil(
        w.engine, [] { return false; }, 1 - 1e-4, 0.01f);
    EXPECT_NEAR(spin->angles.z, -150, 0.01f);
    EXPECT_NEAR(spin->transform().eulerAngles().z, -150, 0.01f);
    RunUntil(
        w.engine, [] { return false; }, 2 - 1e-4, 0.01f);  // -450 wraps to -90, not 270
    EXPECT_NEAR(spin->angles.z, -90, 0.01f);
}

TEST(SortingOrderByYTest, LowerObjectsDrawInFront) {
    UiWorld w;
    struct Case {
        float y;
        int order;
    };
    // The order is y times -10, cut towards zero: 2.35 gives -23.5 and so -23, and both 0.09 and
    // -0.09 give 0.
    for (Case c : {Case{2.35f, -23}, Case{-1.5f, 15}, Case{0.09f, 0}, Case{-0.09f, 0}}) {
        GameObject* o = w.engine.scene().CreateGameObject("prop");
        o->transform().SetPosition({0, c.y, 0});
        auto* sprite = o->AddComponent<SpriteRenderer>();
        o->AddComponent<SortingOrderByY>();
        w.engine.Frame(kFrame);
        EXPECT_EQ(sprite->sortingOrder, c.order) << "y " << c.y;
    }
}

}  // namespace
}  // namespace sh::test
