// Background music: tune changes with their fades, the silent-tune rule, and the sound-effects setting.
#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "audio/BackgroundMusic.h"

namespace sh {
namespace {

struct MusicWorld : test::AudioWorld {
    AudioClipPtr a = Clip("tuneA"), b = Clip("tuneB"), chase = Clip("chase");
    BackgroundMusic* bgm = e->scene().CreateGameObject("BackgroundMusic")->AddComponent<BackgroundMusic>();
    MusicWorld() {
        bgm->chaseClip = chase;
        bgm->bgClips = {a, b};
    }
    // Plays `clip` and runs until it is at full volume.
    void StartOn(const AudioClipPtr& clip) {
        bgm->changeMusic(clip);
        e.Frames(60);
        ASSERT_TRUE(bgm->audioSource);
        ASSERT_FLOAT_EQ(bgm->audioSource->volume(), 0.6f);
    }
};

TEST(BackgroundMusic, ChangeFadesOutInPointThreeAndInInPointThreeSeconds) {
    // 0.5 s per full fade: 2 volume units per second, so 0.6 takes 18 frames each way.
    MusicWorld w;
    w.StartOn(w.a);
    AudioSource* old = w.bgm->audioSource.get();
    w.bgm->changeMusic(w.chase);  // the first step runs at once
    w.e.Frames(16);
    EXPECT_NEAR(old->volume(), 0.6f - 17 * (2.f / 60), 1e-4);
    EXPECT_EQ(w.bgm->audioSource->clip(), w.a);
    w.e.Frames(1);  // 0.3 s: the old tune is silent
    EXPECT_FLOAT_EQ(old->volume(), 0.f);
    w.e.Frames(1);  // it stops and the new tune starts from 0
    ASSERT_TRUE(w.bgm->audioSource);
    EXPECT_EQ(w.bgm->audioSource->clip(), w.chase);
    EXPECT_TRUE(w.bgm->audioSource->loop());
    w.e.Frames(16);
    EXPECT_LT(w.bgm->audioSource->volume(), 0.6f);
    w.e.Frames(1);  // 0.6 s after the request: full volume
    EXPECT_FLOAT_EQ(w.bgm->audioSource->volume(), 0.6f);
}

TEST(BackgroundMusic, PlayMusicWithTheSameTuneLeavesItAlone) {
    MusicWorld w;
    w.StartOn(w.a);
    AudioSource* s = w.bgm->audioSource.get();
    s->SetVolume(0.4f);
    float t = s->time();
    w.bgm->PlayMusic(w.a);
    w.e.Frames(10);
    EXPECT_EQ(w.bgm->audioSource.get(), s);
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_GT(s->time(), t);
}

TEST(BackgroundMusic, RandomBackgroundTuneTwiceChangesNothingTheSecondTime) {
    MusicWorld w;
    w.bgm->PlayRandomBGMusic();
    w.e.Frames(60);
    ASSERT_TRUE(w.bgm->audioSource);
    AudioSource* s = w.bgm->audioSource.get();
    const AudioClip* tune = s->clip().get();
    for (int i = 0; i < 10; ++i) {
        w.bgm->PlayRandomBGMusic();
        w.e.Frames(3);
        EXPECT_EQ(w.bgm->audioSource.get(), s);
        EXPECT_EQ(s->clip().get(), tune);
        EXPECT_FLOAT_EQ(s->volume(), 0.6f);
    }
}

TEST(BackgroundMusic, AfterEndMusicARandomTuneStartsUnlessThePickIsTheSilentOne) {
    struct Case {
        const char* what;
        bool playingBg;  // the ended tune is a background tune (else the chase tune)
        bool expectSwitch;
    };
    const Case cases[] = {
        {"chase ended, background tune picked", false, true},
        {"the pick is the silent tune itself", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MusicWorld w;
        w.bgm->bgClips = {w.a};
        w.StartOn(c.playingBg ? w.a : w.chase);
        w.bgm->EndMusic();
        w.e.Frames(60);  // 1.5 s fades 0.6 out in 0.9 s
        AudioSource* silent = w.bgm->audioSource.get();
        ASSERT_FLOAT_EQ(silent->volume(), 0.f);
        EXPECT_TRUE(silent->isPlaying());  // it goes on, silently
        w.bgm->PlayRandomBGMusic();
        w.e.Frames(60);
        ASSERT_TRUE(w.bgm->audioSource);
        EXPECT_EQ(w.bgm->audioSource->clip(), w.a);
        EXPECT_FLOAT_EQ(w.bgm->audioSource->volume(), c.expectSwitch ? 0.6f : 0.f);
    }
}

TEST(BackgroundMusic, ANewChangeCutsTheOneUnderWay) {
    MusicWorld w;
    w.StartOn(w.a);
    w.bgm->changeMusic(w.chase);
    w.e.Frames(5);
    w.bgm->changeMusic(w.b);
    w.e.Frames(60);
    EXPECT_EQ(w.bgm->audioSource->clip(), w.b);
    EXPECT_FLOAT_EQ(w.bgm->audioSource->volume(), 0.6f);
    int playing = 0;
    for (const auto& s : w.sm->asPool) playing += s->isPlaying();
    EXPECT_EQ(playing, 1);
}

TEST(BackgroundMusic, NoMusicWithSoundEffectsOff) {
    MusicWorld w;
    w.sm->SetSfx(false);
    w.bgm->PlayRandomBGMusic();
    w.bgm->PlayChaseMusic();
    w.e.Frames(60);
    EXPECT_FALSE(w.bgm->audioSource);
    for (const auto& s : w.sm->asPool) EXPECT_FALSE(s->isPlaying());
    // Turning them on again does not bring back the music that was skipped.
    w.sm->SetSfx(true);
    w.e.Frames(10);
    EXPECT_FALSE(w.bgm->audioSource);
}

}  // namespace
}  // namespace sh
