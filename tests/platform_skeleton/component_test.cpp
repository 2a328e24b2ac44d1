// The world and UI skeleton components in a real headless engine with a renderer and a tiny atlas.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonDataCache.h"
#include "platform/SkeletonGraphic.h"
#include "platform_skeleton/RigFixture.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Runs the world and canvas skeleton components inside a headless engine and checks what they hand
// to the renderer. Each test builds a SkeletonWorld, which writes a good rig, a broken rig and a
// small atlas into temporary folders before it creates the engine, and then adds a component to an
// object. Control goes on through Frames, which ticks the whole engine, or through direct calls to
// Advance, RefreshPose and Draw when one exact pose is wanted. Results are read from a RenderList,
// the renderer's counters, the track entry or the log.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A headless engine whose read-only data holds rigs/arm.json and whose atlas holds the arm rig's sprites.
struct SkeletonWorld {
    test::TempDir data, resources, assets;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;

    SkeletonWorld() {
        Files::CreateDirectories(Files::Join(resources.path, "rigs"));
        WriteText(Files::Join(resources.path, "rigs/arm.json"), test::kArmRig);
        // This parses as JSON but lists no bones, so the rig is turned down for its content and
        // not for its syntax.
        WriteText(Files::Join(resources.path, "rigs/broken.json"), R"({"version": 1, "bones": []})");
        // The 8 by 8 image is exactly filled by the four 4 by 4 frames listed below.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xffffffff);
        IMG_SavePNG(s, Files::Join(assets.path, "atlas.png").c_str());
        SDL_FreeSurface(s);
        WriteText(Files::Join(assets.path, "atlas.json"),
                  R"({"frames": [{"name": "t/body", "x": 0, "y": 0, "w": 4, "h": 4},
                                 {"name": "t/fist", "x": 4, "y": 0, "w": 4, "h": 4},
                                 {"name": "t/open", "x": 0, "y": 4, "w": 4, "h": 4},
                                 {"name": "t/body_dark", "x": 4, "y": 4, "w": 4, "h": 4}]})");
        EngineOptions o;
        o.headless = true;
        o.echoLog = false;
        o.dataDir = data.path;
        o.resourceDir = resources.path;
        o.assetDir = assets.path;
        engine = std::make_unique<Engine>(o);
        // The 108 rows are a tenth of the 1080 reference pixels, which gives the factor 0.1 used
        // in the canvas test.
        renderer = &AddOffscreenRenderer(*engine, 192, 108);
        engine->scene().CreateGameObject("camera")->AddComponent<Camera>();
    }
    ~SkeletonWorld() { engine.reset(); }  // before the folders go

    GameObject* Make(const std::string& name) { return engine->scene().CreateGameObject(name); }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
};

TEST(SkeletonAnimation, InstancesShareOneLoadedRig) {
    SkeletonWorld w;
    auto* a = w.Make("a")->AddComponent<SkeletonAnimation>("arm", "swing");
    auto* b = w.Make("b")->AddComponent<SkeletonAnimation>("arm");
    ASSERT_TRUE(a->valid());
    // Comparing addresses proves that both components use one object, which equal contents would
    // not show.
    EXPECT_EQ(&a->skeleton().data(), &b->skeleton().data());
    EXPECT_EQ(a->skeleton().sharedData(), SkeletonDataCache::Of(*w.engine).Get("arm"));
    a->skeleton().FindBone("arm")->rotation = 45;  // poses stay separate
    EXPECT_FLOAT_EQ(b->skeleton().FindBone("arm")->rotation, 0);
}

TEST(SkeletonAnimation, ClockFollowsGameTimeComponentScaleAndUnscaledFlag) {
    // The expected time is 0.5 times both scales, and the unscaled flag drops only the game scale.
    // With game scale 0 the track stays at 0, but with the flag set it still reaches 0.5.
    struct Case {
        float gameScale, componentScale;
        bool unscaled;
        float expected;  // track seconds after 0.5 s of frames
    };
    const Case cases[] = {
        {1, 1, false, 0.5f}, {0.5f, 1, false, 0.25f}, {1, 2, false, 1.0f},
        {0, 1, false, 0.0f}, {0, 1, true, 0.5f},      {1, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps one case's game time scale out of the next.
        SkeletonWorld w;
        auto* s = w.Make("s")->AddComponent<SkeletonAnimation>("arm");
        s->timeScale = c.componentScale;
        s->unscaledTime = c.unscaled;
        auto entry = s->SetAnimation("swing", true);
        w.engine->time().SetTimeScale(c.gameScale);
        // Eight steps of 1/16 s add up to exactly 0.5 s, with no rounding in the sum.
        w.Frames(8, 1.f / 16);
        EXPECT_NEAR(entry->trackTime, c.expected, 1e-4f)
            << "game " << c.gameScale << " component " << c.componentScale << " unscaled " << c.unscaled;
    }
}

TEST(SkeletonAnimation, EventsAndCompletionArriveDuringFrames) {
    SkeletonWorld w;
    auto* s = w.Make("s")->AddComponent<SkeletonAnimation>("arm");
    std::vector<std::string> seen;
    s->state().onEvent.Add([&](TrackEntry&, const EventKey& k) { seen.push_back(k.name); });
    auto entry = s->SetAnimation("swing", false);
    entry->onComplete.Add([&](TrackEntry& e) { seen.push_back("done:" + e.animationName()); });
    // 80 frames of 1/60 s are about 1.33 s, enough for the unlooped swing to pass both events and
    // finish.
    w.Frames(80);
    // Comparing the whole list checks the order and also that nothing fires twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "done:swing"}));
}

TEST(SkeletonAnimation, DrawsSlotsInOrderWithTintFlipMaskAndSorting) {
    SkeletonWorld w;
    GameObject* go = w.Make("s");
    go->transform().SetLocalPosition({3, -1, 0});
    auto* s = go->AddComponent<SkeletonAnimation>("arm");
    s->sortingOrder = 7;
    s->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    s->SetAlpha(0.5f);
    s->SetFlipX(true);
    RenderList list;
    s->Draw(list);
    ASSERT_EQ(list.sprites.size(), 2u);
    EXPECT_EQ(list.sprites[0].frame->name, "t/body");
    EXPECT_EQ(list.sprites[1].frame->name, "t/fist");
    EXPECT_FLOAT_EQ(list.sprites[1].color.a, 0.5f * 128 / 255.f);  // slot alpha times the component's
    EXPECT_FLOAT_EQ(list.sprites[1].color.g, 0.f);                 // the slot's red tint
    EXPECT_EQ(list.sprites[0].mask, SpriteMaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(list.sprites[0].key.order, 7);
    // The sort key takes its y from the object's position, -1 here.
    EXPECT_FLOAT_EQ(list.sprites[0].key.y, -1.f);
    // Facing left: the fist (3.5 right of the root in the setup pose) is 3.5 to the left.
    Vector2 fist = list.sprites[1].world.Apply({0, 0});
    EXPECT_NEAR(fist.x, 3 - 3.5f, 1e-5f);
    EXPECT_NEAR(fist.y, -1, 1e-5f);

    s->SetSkin("dark");
    s->SetAnimation("mixed", false);
    // No frame runs here, so the clock and the pose are moved by hand before drawing. At 0.6 s
    // "mixed" shows the open hand, and the dark skin swaps only the body.
    s->Advance(0.6f);
    s->RefreshPose();
    // Emptied so that the count of 2 below covers this draw alone.
    list.Clear();
    s->Draw(list);
    ASSERT_EQ(list.sprites.size(), 2u);
    EXPECT_EQ(list.sprites[0].frame->name, "t/body_dark");
    EXPECT_EQ(list.sprites[1].frame->name, "t/open");

    // One frame moves the track from 0.6 to about 0.617 s, before "mixed" hides the hand, so both
    // slots are still submitted.
    w.Frames(1);  // registered with the renderer while active, gone when inactive
    EXPECT_EQ(w.renderer->stats().itemsSubmitted, 2);
    go->SetActive(false);
    w.Frames(1);
    EXPECT_EQ(w.renderer->stats().itemsSubmitted, 0);
}

TEST(SkeletonAnimation, FadeTweenDrivesItsAlpha) {
    SkeletonWorld w;
    auto* s = w.Make("s")->AddComponent<SkeletonAnimation>("arm");
    ASSERT_TRUE(Tweens::Fade(*s, 0.f, 0.25f));
    // 30 frames last 0.5 s, twice the length of the fade, so the alpha must have settled on its
    // end value.
    w.Frames(30);
    EXPECT_FLOAT_EQ(s->GetAlpha(), 0.f);
    RenderList list;
    s->Draw(list);
    EXPECT_TRUE(list.sprites.empty());
}

TEST(SkeletonAnimation, MissingOrBrokenRigLogsAndStaysSafe) {
    // "ghost" has no file at all, while "broken" has one that cannot be used; both must end in the
    // same harmless state.
    for (const char* rig : {"ghost", "broken"}) {
        SkeletonWorld w;
        auto* s = w.Make("s")->AddComponent<SkeletonAnimation>(rig, "idle");
        EXPECT_FALSE(s->valid());
        std::string file = SkeletonDataCache::Of(*w.engine).PathOf(rig);
        // The log line has to begin its message with the rig's path, so that whoever reads it
        // knows which file to mend.
        EXPECT_TRUE(w.engine->log().Contains(file + ": ")) << rig;
        // Callers use the returned entry without a null check, so even an invalid component has to
        // return one that can be written to.
        auto entry = s->SetAnimation("idle", true);
        entry->timeScale = 2;
        EXPECT_FALSE(s->SetSkin("dark"));
        s->SetFlipX(true);
        w.Frames(3);
        RenderList list;
        s->Draw(list);
        EXPECT_TRUE(list.sprites.empty());
    }
}

TEST(SkeletonGraphic, MapsCanvasPixelsToTheScreenAndDraws) {
    SkeletonWorld w;
    GameObject* go = w.Make("ui");
    go->transform().SetLocalPosition({100, 50, 0});  // canvas pixels from the centre, y up
    auto* g = go->AddComponent<SkeletonGraphic>("arm", "swing");
    // 1080 reference pixels map to 108 screen pixels; a rig unit is 100 canvas pixels.
    Affine2 m = g->RigToScreen(192, 108);
    Vector2 p = m.Apply({1, 0});
    // The object's 100 and the rig unit's 100 canvas pixels make 20 screen pixels right of the
    // centre: 96 + 20 = 116. Vertically, 50 up gives 54 - 5 = 49.
    EXPECT_NEAR(p.x, 96 + (100 + 100) * 0.1f, 1e-4f);
    EXPECT_NEAR(p.y, 54 - 50 * 0.1f, 1e-4f);
    Vector2 origin = m.Apply({0, 0}), up = m.Apply({0, 1});
    EXPECT_NEAR(up.y, origin.y - 10, 1e-4f);  // rig up is screen up (screen y grows downwards)
    w.Frames(1);
    // One quad for each of the rig's two visible slots.
    EXPECT_EQ(w.renderer->stats().screenQuads, 2);
    g->SetAlpha(0);
    w.Frames(1);
    EXPECT_EQ(w.renderer->stats().screenQuads, 0);
}

}  // namespace
}  // namespace sh
