// The sound manager: settings in the store, the pool, flat and positioned effects, its background loop.
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioTestKit.h"
#include "core/GameData.h"
#include "platform/Haptics.h"
#include "platform/KeyValueStore.h"

namespace sh {
namespace {

using test::AudioWorld;

// The getters run before the key checks, so a getter that wrote its default into the store would
// be caught.
TEST(SoundSettings, FreshInstallHasEverySettingOnAndStoresNothing) {
    AudioWorld w;
    EXPECT_TRUE(w.sm->music());
    EXPECT_TRUE(w.sm->sfx());
    EXPECT_TRUE(w.sm->vibration());
    EXPECT_TRUE(w.sm->notifi());
    EXPECT_TRUE(w.sm->fixedJoystick());
    for (const char* key : {"music", "sfx", "vibration", "notifi", "fixed_joystick"})
        EXPECT_FALSE(w.e->prefs().HasKey(key)) << key;
}

// The stored number is the reverse of the setter's argument: SetMusic(false) writes 1 and
// SetMusic(true) writes 0. Saved settings depend on this, so flipping it would invert what players
// already have stored.
TEST(SoundSettings, EachSettingStoresZeroForOnAndOneForOffAndRaisesItsEvent) {
    struct Case {
        const char* key;
        std::function<void(SoundManager&, bool)> set;
        std::function<bool(const SoundManager&)> get;
        // A plain function pointer is enough because the lambdas capture nothing, and it can be
        // null for "notifi".
        Event<>* (*event)(SoundManager&);  // null: the setting raises nothing
    };
    const Case cases[] = {
        {"music", &SoundManager::SetMusic, &SoundManager::music,
         [](SoundManager& m) { return &m.musicOnOff; }},
        {"sfx", &SoundManager::SetSfx, &SoundManager::sfx, [](SoundManager& m) { return &m.sfxOnOff; }},
        {"vibration", &SoundManager::SetVibration, &SoundManager::vibration,
         [](SoundManager& m) { return &m.vibrationOnOff; }},
        {"notifi", &SoundManager::SetNotifi, &SoundManager::notifi, nullptr},
        {"fixed_joystick", &SoundManager::SetFixedJoystick, &SoundManager::fixedJoystick,
         [](SoundManager& m) { return &m.fixedJoystickOnOff; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        AudioWorld w;
        int raised = 0;
        if (c.event) c.event(*w.sm)->Add([&] { ++raised; });
        c.set(*w.sm, false);
        // The fallback of -1 tells a missing key apart from a stored 0 or 1.
        EXPECT_EQ(w.e->prefs().GetInt(c.key, -1), 1);
        EXPECT_FALSE(c.get(*w.sm));
        c.set(*w.sm, true);
        EXPECT_EQ(w.e->prefs().GetInt(c.key, -1), 0);
        EXPECT_TRUE(c.get(*w.sm));
        // One raise for switching off and one for switching on make 2.
        EXPECT_EQ(raised, c.event ? 2 : 0);
    }
}

// Two engines in turn open the same data folder. The inner scope destroys the first before the
// second is made, so the second can know the setting only from what was stored.
TEST(SoundSettings, SettingsSurviveARestart) {
    test::TempDir dir;
    auto make = [&] {
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir.path;
        o.echoLog = false;
        return std::make_unique<Engine>(o);
    };
    {
        auto e = make();
        e->scene().CreateGameObject("sm")->AddComponent<SoundManager>()->SetSfx(false);
        e->Frame(1.f / 60);
    }
    auto e = make();
    auto* sm = e->scene().CreateGameObject("sm")->AddComponent<SoundManager>();
    EXPECT_FALSE(sm->sfx());
    // Only the changed setting is off; its neighbours keep their default.
    EXPECT_TRUE(sm->music());
}

// With effects off, all four ways to play return null, so callers must check the returned source
// before using it.
TEST(SoundEffects, SoundEffectsOffPlaysNothingAndOnAgainPlays) {
    AudioWorld w;
    auto clip = w.Clip("a");
    w.sm->SetSfx(false);
    EXPECT_EQ(w.sm->PlaySfx(clip), nullptr);
    EXPECT_EQ(w.sm->PlaySfxAPosition(clip, {1, 2}), nullptr);
    EXPECT_EQ(w.sm->PlayRndSfx({clip, clip}), nullptr);
    EXPECT_EQ(w.sm->PlayRndSfxAtPosition({1, 2, 0}, false, 0, {clip}), nullptr);
    w.sm->SetSfx(true);
    AudioSource* s = w.sm->PlaySfx(clip);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
}

// The pool starts with one source, so five overlapping plays use that one and add four. The clips
// last 5 s and no frame runs between the plays, so no source frees itself midway.
TEST(SoundEffects, PoolGrowsOnlyWhenEverySourceIsBusyAndNeverShrinks) {
    AudioWorld w;
    auto clip = w.Clip("a");
    ASSERT_EQ(w.sm->asPool.size(), 1u);
    std::vector<AudioSource*> playing;
    for (int i = 0; i < 5; ++i) playing.push_back(w.sm->PlaySfx(clip));
    EXPECT_EQ(w.sm->asPool.size(), 5u);
    AudioSource* sixth = w.sm->PlaySfx(clip);
    EXPECT_EQ(w.sm->asPool.size(), 6u);
    // The sixth play must get a source of its own and not cut off one of the five.
    EXPECT_EQ(std::count(playing.begin(), playing.end(), sixth), 0);
    // A source that has stopped is handed out again instead of a new clone.
    playing[2]->Stop();
    EXPECT_EQ(w.sm->PlaySfx(clip), playing[2]);
    EXPECT_EQ(w.sm->asPool.size(), 6u);
    for (AudioSource* s : playing) s->Stop();
    w.e.Frames(2);
    EXPECT_EQ(w.sm->asPool.size(), 6u);
    // Clones take the template's fall-off settings.
    w.sm->originAS->SetMinDistance(3);
    // Five sources are idle, but the sixth was not stopped and still plays. Seven plays therefore
    // reuse five and clone two, and back() is a clone made after the template changed.
    for (int i = 0; i < 7; ++i) w.sm->PlaySfx(clip);
    EXPECT_FLOAT_EQ(w.sm->asPool.back()->minDistance(), 3.f);
}

// The distance passed in wins when it is above 0, then the data asset's default, then 24. For
// example {50, 30} gives 50 and {0, 30} gives 30.
TEST(SoundEffects, PositionedEffectHearingDistance) {
    struct Case {
        float maxDistance;
        float dataDefault;  // 0: no data asset
        float expected;
    };
    const Case cases[] = {{0, 0, 24}, {0, 30, 30}, {10, 0, 10}, {50, 30, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxDistance << " / " << c.dataDefault);
        AudioWorld w;
        GameData data;
        if (c.dataDefault > 0) {
            data.defaultSoundDistance = c.dataDefault;
            w.sm->gameData = &data;
        }
        AudioSource* s = w.sm->PlaySfxAPosition(w.Clip("a"), {3, -2}, 0.8f, false, c.maxDistance);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->maxDistance(), c.expected);
        EXPECT_TRUE(s->spatial());
        // The 2D position is placed at z 0.
        EXPECT_EQ(s->transform().position(), Vector3(3, -2, 0));
    }
}

// Sources are shared between both kinds of effect, so a flat play has to reset what a positioned
// one left behind: spatial, loop and volume.
TEST(SoundEffects, FlatEffectTakenFromAPositionedSourceIsFlatAgain) {
    AudioWorld w;
    auto clip = w.Clip("a", 0.05f);
    AudioSource* s = w.sm->PlaySfxAPosition(clip, {3, 0}, 0.5f, true);
    s->Stop();
    AudioSource* flat = w.sm->PlaySfx(clip, 0, 0.7f);
    // Without this the checks below would prove nothing, as a fresh clone would be flat anyway.
    ASSERT_EQ(flat, s);
    EXPECT_FALSE(flat->spatial());
    EXPECT_FALSE(flat->loop());
    EXPECT_FLOAT_EQ(flat->volume(), 0.7f);
}

// An empty list or a null clip gives a null source in each variant, even with sound effects on.
TEST(SoundEffects, RandomEffectsWithNoClipsPlayNothing) {
    AudioWorld w;
    EXPECT_EQ(w.sm->PlayRndSfx({}), nullptr);
    EXPECT_EQ(w.sm->PlayRndSfx(0.2f, 1.f, {}), nullptr);
    EXPECT_EQ(w.sm->PlayRndSfxAtPosition({}, false, 0, {}), nullptr);
    EXPECT_EQ(w.sm->PlaySfx(nullptr), nullptr);
}

TEST(SoundEffects, RandomEffectPicksEveryClip) {
    AudioWorld w;
    std::vector<AudioClipPtr> clips = {w.Clip("a", 0.1f), w.Clip("b", 0.1f), w.Clip("c", 0.1f)};
    std::set<const AudioClip*> heard;
    // If the picks are even, a given clip is missed 60 times in a row with chance (2/3)^60, about
    // 3 in 100 billion. Stopping each source frees it for the next pick.
    for (int i = 0; i < 60; ++i) {
        AudioSource* s = w.sm->PlayRndSfx(clips);
        heard.insert(s->clip().get());
        s->Stop();
    }
    EXPECT_EQ(heard.size(), 3u);
}

// Flat and positioned loops both stop, while a one-shot effect plays on.
TEST(SoundEffects, ClearLoopSfxsStopsOnlyLoops) {
    AudioWorld w;
    auto clip = w.Clip("a");
    AudioSource* loop = w.sm->PlaySfx(clip, 0, 0.8f, true);
    AudioSource* once = w.sm->PlaySfx(clip);
    AudioSource* loopAt = w.sm->PlaySfxAPosition(clip, {1, 1}, 0.8f, true);
    w.sm->ClearLoopSfxs();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FALSE(loopAt->isPlaying());
    EXPECT_TRUE(once->isPlaying());
}

TEST(SoundEffects, VibrateFollowsTheSetting) {
    AudioWorld w;
    auto& haptics = w.e->AddSystem<Haptics>(*w.e);
    w.sm->Vibrate(30);
    EXPECT_EQ(haptics.requests, 1);
    EXPECT_EQ(haptics.lastMilliseconds, 30);
    w.sm->SetVibration(false);
    w.sm->Vibrate(500);
    // The count stays at 1: with the setting off, the 500 ms request never reaches the haptics
    // system.
    EXPECT_EQ(haptics.requests, 1);
}

TEST(ManagerMusic, LoopFadesInAndMusicOffStopsIt) {
    AudioWorld w;
    w.sm->PlayBGMusics({w.Clip("a"), w.Clip("b")});
    w.e.Frames(2);
    ASSERT_TRUE(w.sm->bgSource);
    EXPECT_TRUE(w.sm->bgSource->isPlaying());
    EXPECT_TRUE(w.sm->bgSource->loop());
    w.e.Frames(40);  // 1 unit per second: 0.6 in 36 frames
    EXPECT_FLOAT_EQ(w.sm->bgSource->volume(), 0.6f);
    // Switching music off clears bgSource, so the raw pointer is kept to see that the source
    // itself stopped. No frame runs in between, so this is a cut and not a fade.
    AudioSource* was = w.sm->bgSource.get();
    w.sm->SetMusic(false);
    EXPECT_FALSE(w.sm->bgSource);
    EXPECT_FALSE(was->isPlaying());
    // Music on again restarts the loop with the clips it had.
    w.sm->SetMusic(true);
    w.e.Frames(2);
    ASSERT_TRUE(w.sm->bgSource);
    EXPECT_TRUE(w.sm->bgSource->isPlaying());
}

TEST(ManagerMusic, LoopMovesToAnotherClipWhenOneHasPlayedThrough) {
    AudioWorld w;
    auto a = w.Clip("a", 0.5f), b = w.Clip("b", 0.5f);
    w.sm->PlayBGMusics({a, b});
    w.e.Frames(2);
    // Taken at frame 2, with the fade-in under way. By frame 47 the 36-frame fade is over, and
    // with two clips the different one can only be the other.
    const AudioClip* first = w.sm->bgSource->clip().get();
    w.e.Frames(45);  // the fade-in (0.6 s) outlasts the 0.5 s clip; the change follows it
    ASSERT_TRUE(w.sm->bgSource);
    EXPECT_NE(w.sm->bgSource->clip().get(), first);
    EXPECT_TRUE(w.sm->bgSource->isPlaying());
}

TEST(ManagerMusic, ASingleClipLoopKeepsPlaying) {
    // Picking "a different clip" from a list of one must not stall the loop.
    AudioWorld w;
    auto a = w.Clip("a", 0.3f);
    w.sm->PlayBGMusics({a});
    // 60 frames are 1 s, more than three lengths of the 0.3 s clip and well past the 0.6 s
    // fade-in, so the loop has had to pick again.
    w.e.Frames(60);
    ASSERT_TRUE(w.sm->bgSource);
    EXPECT_TRUE(w.sm->bgSource->isPlaying());
    EXPECT_EQ(w.sm->bgSource->clip(), a);
}

// StopBGMusics differs from switching the music setting off: it fades the tune out and forgets it,
// so a later SetMusic(true) has nothing to restart.
TEST(ManagerMusic, HomeTuneLoopsOnWithoutFadingAgainAndStopsForGood) {
    AudioWorld w;
    GameData data;
    data.menuMusic = w.Clip("home", 0.5f);
    w.sm->gameData = &data;
    w.sm->PlayHomeMusic();
    // Enough for the 36-frame fade-in; the 0.5 s tune, 30 frames long, has by then passed its end
    // once.
    w.e.Frames(40);
    ASSERT_TRUE(w.sm->bgSource);
    EXPECT_EQ(w.sm->bgSource->clip(), data.menuMusic);
    w.e.Frames(30);  // past the tune's end: it loops on at full volume, not from a new fade-in
    EXPECT_TRUE(w.sm->bgSource->isPlaying());
    EXPECT_FLOAT_EQ(w.sm->bgSource->volume(), 0.6f);

    AudioSource* home = w.sm->bgSource.get();
    w.sm->StopBGMusics();
    // 20 frames take 0.33 off 0.6, leaving about 0.27: quieter but still playing. The fade needs
    // 36 frames, so the 30 more below finish it.
    w.e.Frames(20);
    EXPECT_TRUE(home->isPlaying());  // fading: 1 unit per second
    EXPECT_LT(home->volume(), 0.35f);
    w.e.Frames(30);
    EXPECT_FALSE(home->isPlaying());
    EXPECT_FALSE(w.sm->bgSource);
    // The music setting switched on during the run does not bring the home tune back.
    w.sm->SetMusic(true);
    w.e.Frames(5);
    EXPECT_FALSE(w.sm->bgSource);
    EXPECT_FALSE(home->isPlaying());
}

// The ratio scales the normal volume of 0.6, so 0.5 aims at 0.3.
TEST(ManagerMusic, VolumeRatioMovesAtPointThreePerSecond) {
    AudioWorld w;
    w.sm->PlayBGMusics({w.Clip("a"), w.Clip("b")});
    w.e.Frames(45);
    ASSERT_FLOAT_EQ(w.sm->bgSource->volume(), 0.6f);
    w.sm->ChangeMusicVolume(0.5f);  // target 0.3: 1 s at 0.3 units per second
    w.e.Frames(30);
    // Halfway through the 60 frames, 0.6 - 0.5 * 0.3 = 0.45. Each frame moves 0.005, so the
    // tolerance allows about four frames of drift.
    EXPECT_NEAR(w.sm->bgSource->volume(), 0.45f, 0.02f);
    w.e.Frames(35);
    // After 65 frames the volume must rest exactly on the target and not run below it.
    EXPECT_FLOAT_EQ(w.sm->bgSource->volume(), 0.3f);
}

}  // namespace
}  // namespace sh
