// Sound through the loopback device: what a listener at the camera actually hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// A steady 440 Hz tone, one second, its peak `amplitude` of 32767.
std::vector<std::int16_t> Tone(int rate = 22050, double amplitude = 20000) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(amplitude *
                                           std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    return pcm;
}

float Peak(const std::vector<float>& samples) {
    float p = 0;
    for (float x : samples) p = std::max(p, std::abs(x));
    return p;
}

struct Levels {
    double left = 0, right = 0;
};
Levels Rms(const std::vector<float>& stereo) {
    Levels l;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        l.left += stereo[i] * stereo[i];
        l.right += stereo[i + 1] * stereo[i + 1];
    }
    double n = static_cast<double>(stereo.size() / 2);
    return {std::sqrt(l.left / n), std::sqrt(l.right / n)};
}

struct AudioFixture {
    test::TestEngine e;
    AudioSystem& audio = e->AddSystem<AudioSystem>(*e, AudioOptions{.forceLoopback = true});
    AudioClipPtr tone = audio.CreateClip("tone", Tone(), 22050);
    GameObject* camObj = e->scene().CreateGameObject("camera");
    Camera* camera = camObj->AddComponent<Camera>();

    AudioFixture() { camObj->transform().SetPosition({10, 3, -10}); }
    AudioSource* Source(Vector3 at, bool spatial, float maxDistance = 24) {
        auto* go = e->scene().CreateGameObject("src");
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(tone);
        s->SetLoop(true);
        s->SetSpatial(spatial);
        s->SetMaxDistance(maxDistance);
        return s;
    }
    // Plays for a frame (so positions follow), then listens to 0.1 s.
    Levels Listen(AudioSource* s) {
        s->Play();
        e.Frames(1);
        return Rms(audio.RenderSamples(4410));
    }
};

TEST(AudioOutput, LoopbackDeviceOpensInAHeadlessEngine) {
    AudioFixture f;
    EXPECT_TRUE(f.audio.loopback());
    EXPECT_NE(f.tone->buffer(), 0u);
    EXPECT_FLOAT_EQ(f.tone->length(), 1.f);
}

TEST(AudioOutput, PositionedSoundIsPannedAndFadesToSilenceAtMaxDistance) {
    struct Case {
        const char* what;
        Vector3 offset;  // from the camera
        bool spatial;
        float maxDistance;
        enum { Right, Left, Centre, Silent } expect;
    };
    const Case cases[] = {
        {"to the right", {6, 0, 0}, true, 24, Case::Right},
        {"to the left", {-6, 0, 0}, true, 24, Case::Left},
        {"flat, far to the right", {30, 0, 0}, false, 24, Case::Centre},
        {"beyond max distance", {25, 0, 0}, true, 24, Case::Silent},
        {"at max distance, below", {0, -10, 0}, true, 10, Case::Silent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFixture f;
        Vector3 cam = f.camObj->transform().position();
        Levels l = f.Listen(f.Source({cam.x + c.offset.x, cam.y + c.offset.y, 0}, c.spatial, c.maxDistance));
        switch (c.expect) {
            case Case::Right:
                EXPECT_GT(l.right, 2 * l.left + 1e-3);
                break;
            case Case::Left:
                EXPECT_GT(l.left, 2 * l.right + 1e-3);
                break;
            case Case::Centre:
                EXPECT_GT(l.left, 0.05);
                EXPECT_NEAR(l.left, l.right, 0.01 * l.left);
                break;
            case Case::Silent:
                EXPECT_LT(std::max(l.left, l.right), 1e-4);
                break;
        }
    }
}

TEST(AudioOutput, VolumeFallsLinearlyWithDistance) {
    // With the reference distance at 1 and the maximum at 21, a source 11 units away is heard at half volume.
    AudioFixture f;
    Vector3 cam = f.camObj->transform().position();
    AudioSource* near = f.Source({cam.x, cam.y + 1, 0}, true, 21);
    Levels full = f.Listen(near);
    near->Stop();
    near->transform().SetPosition({cam.x, cam.y + 11, 0});
    Levels half = f.Listen(near);
    EXPECT_NEAR((half.left + half.right) / (full.left + full.right), 0.5, 0.05);
}

TEST(AudioOutput, SourceFollowsItsObject) {
    AudioFixture f;
    Vector3 cam = f.camObj->transform().position();
    AudioSource* s = f.Source({cam.x + 6, cam.y, 0}, true);
    Levels before = f.Listen(s);
    s->transform().SetPosition({cam.x - 6, cam.y, 0});
    f.e.Frames(1);
    Levels after = Rms(f.audio.RenderSamples(4410));
    EXPECT_GT(before.right, before.left);
    EXPECT_GT(after.left, after.right);
}

TEST(AudioOutput, OneShotEndsAfterItsLengthOfFrames) {
    // The silent render keeps pace with frame time, so a 1 s clip is over after a second of frames.
    AudioFixture f;
    AudioSource* s = f.Source({}, false);
    s->SetLoop(false);
    s->Play();
    f.e.Frames(50);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.7f);
    f.e.Frames(15);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioOutput, DelayedPlayCountsAsPlayingAndStartsLater) {
    AudioFixture f;
    AudioSource* s = f.Source({}, false);
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    f.e.Frames(20);
    EXPECT_LT(std::max(Rms(f.audio.RenderSamples(441)).left, 0.0), 1e-4);
    f.e.Frames(15);
    EXPECT_GT(Rms(f.audio.RenderSamples(441)).left, 0.05);
}

TEST(AudioOutput, SourceSetUpWhileInactiveSoundsOnceActive) {
    // A template object built inactive: its settings and a Play made before it woke must carry over.
    AudioFixture f;
    GameObject* go = f.e->scene().CreateGameObject("late");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(f.tone);
    s->SetLoop(true);
    s->SetVolume(0.5f);
    go->SetActive(true);
    s->Play();
    f.e.Frames(1);
    EXPECT_GT(Rms(f.audio.RenderSamples(441)).left, 0.05);
}

// Many loud sounds at once (a roar, a blow, a door and the steps) are held under full scale, where they
// would be cut off at the speaker or in a capture; a mix well under it keeps its level and shape.
TEST(AudioOutput, TheMixStaysUnderFullScale) {
    struct Case {
        const char* what;
        int sources;
        double amplitude;  // of each, out of 32767
    };
    const Case cases[] = {
        {"one quiet tone", 1, 6000},
        {"one tone at full scale", 1, 32767},
        {"three loud tones", 3, 26000},
        {"eight tones at full scale", 8, 32767},
    };
    double level[std::size(cases)] = {};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        AudioFixture f;
        AudioClipPtr loud = f.audio.CreateClip("loud", Tone(22050, c.amplitude), 22050);
        for (int i = 0; i < c.sources; ++i) {
            AudioSource* s = f.Source({}, false);
            s->SetClip(loud);
            s->Play();
        }
        f.e.Frames(1);
        const std::vector<float> mix = f.audio.RenderSamples(22050);
        EXPECT_LT(Peak(mix), 1.f);
        level[k] = Rms(mix).left;
    }
    // The limiter turns the peaks down; it does not make the sum quieter than one of its parts.
    EXPECT_GE(level[3], level[1]);
    EXPECT_GT(level[1], level[0]);
    // Under full scale the mix is linear: half the tone is half the level.
    auto peakOf = [](double amplitude) {
        AudioFixture f;
        AudioSource* s = f.Source({}, false);
        s->SetClip(f.audio.CreateClip("t", Tone(22050, amplitude), 22050));
        s->Play();
        f.e.Frames(1);
        return Peak(f.audio.RenderSamples(4410));
    };
    EXPECT_NEAR(peakOf(4000) / peakOf(8000), 0.5, 0.01);
}

TEST(AudioOutput, WithoutAnAudioSystemSourcesKeepTimeSilently) {
    test::TestEngine e;
    auto clip = std::make_shared<AudioClip>("tone", Tone(), 22050, nullptr);
    auto* s = e->scene().CreateGameObject("src")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->Play();
    e.Frames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    e.Frames(31);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// Whether sound plays, and where, is always said once, with or without a window or a sound card.
TEST(AudioDeviceLine, OneLineSaysWhereTheSoundGoes) {
    for (bool headless : {true, false}) {
        test::TempDir dir;
        EngineOptions o;
        o.headless = headless;
        o.dataDir = dir.path;
        o.echoLog = false;
        Engine e(o);
        e.AddSystem<AudioSystem>(e);
        int lines = 0;
        for (const auto& line : e.log().Lines()) lines += line.rfind("audio: ", 0) == 0;
        EXPECT_EQ(lines, 1) << (headless ? "headless" : "windowed");
    }
}

}  // namespace
}  // namespace sh
