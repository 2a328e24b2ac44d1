// World drawing: camera mapping, draw order, sprite transforms, masks, missing frames, atlas errors.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "platform_render/RenderFixture.h"

namespace sh::test {
namespace {

// World y points up and screen y points down, so world (1, 1) on a 1920 x 1080 screen lands 100 px
// right of the centre and 100 px above it, at (1060, 440). At 1280 x 720 a unit is 720 / 10.8 =
// 66.667 px, which puts (1, -1) at 640 + 66.667 and 360 + 66.667.
TEST(RenderMapping, DesignScaleFollowsTheScreenHeight) {
    struct Case {
        int w, h;
        Vector2 world, screen;
    };
    // 10.8 units fill 1080 px whatever the aspect; the visible width follows the aspect.
    const Case cases[] = {
        {1920, 1080, {0, 0}, {960, 540}},           {1920, 1080, {1, 1}, {1060, 440}},
        {1920, 1080, {-9.6f, -5.4f}, {0, 1080}},    {1440, 1080, {0, 0}, {720, 540}},
        {1440, 1080, {1, 1}, {820, 440}},           {1440, 1080, {-7.2f, 5.4f}, {0, 0}},
        {1280, 720, {1, -1}, {706.667f, 426.667f}},
    };
    for (const auto& c : cases) {
        RenderWorld world(c.w, c.h);
        // The orthographic size is half the visible height, so 5.4 gives the 10.8 units the table
        // is worked out for.
        world.camera->orthographicSize = 5.4f;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(world.renderer->screenPixelsPerUnit(), c.h / 10.8f, 1e-3f);
        Vector2 s = world.renderer->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        // Mapping the result back must return the starting point, which ties the two directions to
        // the same scale, centre and y flip.
        Vector2 back = world.renderer->ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }
}

// A unit is 10 px on this 90 px high screen. In the first case the sprite's centre is 20 px right
// of (80, 45) and 10 px above it, at (100, 35), so its top-left pixel is (95, 30). In the third
// the sprite lies at (-1, 2) as seen from the camera, which gives a centre of (70, 25) and a
// corner of (65, 20).
TEST(RenderMapping, SpriteLandsWhereTheCameraMapsIt) {
    struct Case {
        int w, h;
        Vector3 cameraAt, spriteAt;
        int left, top;  // expected top-left pixel of the 10 x 10 px sprite
    };
    const Case cases[] = {
        {160, 90, {0, 0, -10}, {2, 1, 0}, 95, 30},   // 16:9
        {120, 90, {0, 0, -10}, {2, 1, 0}, 75, 30},   // 4:3: same height, narrower
        {160, 90, {3, -1, -10}, {2, 1, 0}, 65, 20},  // the view follows the camera
    };
    for (const auto& c : cases) {
        RenderWorld world(c.w, c.h);
        world.camera->transform().SetPosition(c.cameraAt);
        world.AddSprite("white", c.spriteAt);
        world.Frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " camera x " +
                     std::to_string(c.cameraAt.x));
        // Two opposite corners must be white and the pixel just beyond each of the four edges
        // black, so a shift or a size error of a single pixel fails the test.
        EXPECT_EQ(world.Pixel(c.left, c.top), kWhite);
        EXPECT_EQ(world.Pixel(c.left + 9, c.top + 9), kWhite);
        EXPECT_EQ(world.Pixel(c.left - 1, c.top + 5), kBlack);
        EXPECT_EQ(world.Pixel(c.left + 10, c.top + 5), kBlack);
        EXPECT_EQ(world.Pixel(c.left + 5, c.top - 1), kBlack);
        EXPECT_EQ(world.Pixel(c.left + 5, c.top + 10), kBlack);
    }
}

// The keys are compared in turn: layer, order, z, y, and last the order of adding. Each case makes
// the earlier keys equal and lets the next one decide, except "layer beats order", where the order
// of 9 against -5 would give the opposite answer if it were looked at first.
TEST(RenderOrder, SortingRulesDecideWhichOverlappingSpriteIsSeen) {
    struct Side {
        int layer = 0, order = 0;
        float z = 0, y = 0;
    };
    struct Case {
        const char* what;
        Side red, white;  // red is added first
        Rgb seen;
    };
    const Case cases[] = {
        {"higher order in front", {0, 2}, {0, 1}, kRed},
        {"lower order behind", {0, -1}, {0, 0}, kWhite},
        {"layer beats order", {1, -5}, {0, 9}, kRed},
        {"equal order: nearer z in front", {0, 0, -1}, {0, 0, 0}, kRed},
        {"equal order and z: lower y in front", {0, 0, 0, -0.2f}, {0, 0, 0, 0.f}, kRed},
        {"equal order and z: higher y behind", {0, 0, 0, 0.3f}, {0, 0, 0, 0.f}, kWhite},
        {"all equal: added later in front", {}, {}, kWhite},
    };
    for (const auto& c : cases) {
        RenderWorld world;
        // The sprites overlap at the screen centre whatever their y (0.2 / 0.3 units = 2 / 3 px).
        auto* red = world.AddSprite("red", {0, c.red.y, c.red.z});
        red->sortingLayer = c.red.layer;
        red->sortingOrder = c.red.order;
        auto* white = world.AddSprite("white", {0, c.white.y, c.white.z});
        white->sortingLayer = c.white.layer;
        white->sortingOrder = c.white.order;
        world.Frame();
        // Both sprites cover the centre pixel in all cases: moved up by 0.3 units, the red one
        // still spans rows 37 to 46. The colour seen there is therefore that of the sprite drawn
        // last.
        EXPECT_EQ(world.Pixel(80, 45), c.seen) << c.what;
    }
}

// Unscaled, a centred sprite covers columns 75 to 84 and rows 40 to 49. The two probes lie on
// opposite sides of the pivot, so a flip or turn that has no effect shows the colours the wrong
// way round.
TEST(RenderSprite, FlipsTurnsScalesAndPivotsPlaceThePixels) {
    // "halves" is red on its left half, green on its right; "quarters" red on top, blue below.
    struct Probe {
        int x, y;
        Rgb colour;
    };
    struct Case {
        const char* what;
        const char* sprite;
        bool flipX, flipY;
        float angle;
        Vector3 scale;
        Probe probes[2];
    };
    // Doubling the size stretches the sprite to columns 70 to 89 and rows 35 to 54, so (71, 36)
    // and (89, 54) are hit only when it grows evenly about its centre. With its pivot in the
    // bottom-left corner, "corner" covers columns 80 to 89 and rows 35 to 44, which leaves column
    // 79 black.
    const Case cases[] = {
        {"as drawn", "halves", false, false, 0, {1, 1, 1}, {{77, 45, kRed}, {82, 45, kGreen}}},
        {"flipX mirrors about the pivot",
         "halves",
         true,
         false,
         0,
         {1, 1, 1},
         {{77, 45, kGreen}, {82, 45, kRed}}},
        {"negative x scale mirrors too",
         "halves",
         false,
         false,
         0,
         {-1, 1, 1},
         {{77, 45, kGreen}, {82, 45, kRed}}},
        {"flipY", "quarters", false, true, 0, {1, 1, 1}, {{80, 42, kBlue}, {80, 47, kRed}}},
        {"a quarter turn counter-clockwise puts the left side at the bottom",
         "halves",
         false,
         false,
         90,
         {1, 1, 1},
         {{80, 47, kRed}, {80, 42, kGreen}}},
        {"half a turn", "quarters", false, false, 180, {1, 1, 1}, {{80, 42, kBlue}, {80, 47, kRed}}},
        {"double size about the pivot",
         "halves",
         false,
         false,
         0,
         {2, 2, 1},
         {{71, 36, kRed}, {89, 54, kGreen}}},
        {"corner pivot: the sprite grows right and up",
         "corner",
         false,
         false,
         0,
         {1, 1, 1},
         {{81, 40, kWhite}, {79, 40, kBlack}}},
    };
    for (const auto& c : cases) {
        RenderWorld world;
        auto* s = world.AddSprite(c.sprite, {0, 0, 0});
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        // Angles are in degrees and positive ones turn counter-clockwise. At 90 the red left half
        // points down, which is a larger screen row, so it is looked for at row 47 and green at
        // row 42.
        s->transform().SetLocalEulerAngles({0, 0, c.angle});
        s->transform().SetLocalScale(c.scale);
        world.Frame();
        for (const auto& p : c.probes)
            EXPECT_EQ(world.Pixel(p.x, p.y), p.colour) << c.what << " at " << p.x << "," << p.y;
    }
}

// The sprite's colour multiplies the texture: white times a green of 0.5 is about 128, with a
// tolerance of 2 for rounding, while the factors 1 and 0 must come out exact.
TEST(RenderSprite, ColourTintsAndFadesTheSprite) {
    RenderWorld world;
    auto* s = world.AddSprite("white", {0, 0, 0});
    s->color = {1, 0.5f, 0, 1};
    world.Frame();
    Rgb tinted = world.Pixel(80, 45);
    EXPECT_EQ(tinted.r, 255);
    EXPECT_NEAR(tinted.g, 128, 2);
    EXPECT_EQ(tinted.b, 0);
    // With alpha 0 the same pixel must show the black background, not a black or tinted square.
    s->SetAlpha(0);
    world.Frame();
    EXPECT_EQ(world.Pixel(80, 45), kBlack);
}

// The mask is 2 units wide and centred on x = -1, so it spans world x -2 to 0, or columns 60 to
// 79. The white sprite covers columns 75 to 84, which puts the probe at 77 under the mask and the
// one at 82 beside it. The height of 4 units reaches well past the sprite above and below.
TEST(RenderMask, RectangularMasksHideOrRevealSprites) {
    struct Case {
        SpriteMaskInteraction interaction;
        Rgb left, right;
    };
    // The mask covers the left half of the sprite (screen x 75..79).
    const Case cases[] = {
        {SpriteMaskInteraction::None, kWhite, kWhite},
        {SpriteMaskInteraction::VisibleOutsideMask, kBlack, kWhite},
        {SpriteMaskInteraction::VisibleInsideMask, kWhite, kBlack},
    };
    for (const auto& c : cases) {
        RenderWorld world;
        auto* s = world.AddSprite("white", {0, 0, 0});
        s->maskInteraction = c.interaction;
        GameObject* m = world.engine->scene().CreateGameObject("mask");
        m->transform().SetPosition({-1, 0, 0});
        m->AddComponent<SpriteMask>()->size = {2, 4};
        world.Frame();
        EXPECT_EQ(world.Pixel(77, 45), c.left) << static_cast<int>(c.interaction);
        EXPECT_EQ(world.Pixel(82, 45), c.right) << static_cast<int>(c.interaction);
    }
}

// Two sprites share the missing name and five frames are drawn, so a message per sprite or per
// frame would give more than one line.
TEST(RenderSprite, MissingSpriteDrawsNothingAndIsLoggedOnce) {
    RenderWorld world;
    world.AddSprite("no_such_sprite", {0, 0, 0});
    world.AddSprite("no_such_sprite", {1, 0, 0});
    for (int i = 0; i < 5; ++i) world.Frame();
    int lines = 0;
    // The comparison yields a bool, which adds 1 for each log line that names the sprite.
    for (const auto& l : world.engine->log().Lines()) lines += l.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(world.Pixel(80, 45), kBlack);
    EXPECT_EQ(world.renderer->stats().itemsDrawn, 0);
}

// One sprite is drawn before the reload and the other is inactive until after it. Both must end up
// with the new frame, so neither a frame looked up earlier nor one belonging to an object that was
// asleep during the reload may be kept.
TEST(RenderSprite, SpritesFollowAReloadedAtlas) {
    RenderWorld world;
    auto* shown = world.AddSprite("white", {0, 0, 0});
    auto* hidden = world.AddSprite("white", {2, 0, 0});
    hidden->gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(world.Pixel(80, 45), kWhite);
    // The new index names the red square "white".
    std::ofstream(world.dir.path + "/other.json")
        << R"([{"name": "white", "x": 10, "y": 0, "w": 10, "h": 10, "pixelsPerUnit": 10}])";
    // The stream above is a temporary, so the index is flushed and closed at the end of its
    // statement, before it is read here. The image stays the same; only the index changes. An
    // empty string means success, and the test stops on anything else because the checks below
    // need the new frames.
    ASSERT_EQ(world.renderer->LoadAtlas(world.dir.path + "/other.json", world.dir.path + "/atlas.png"), "");
    hidden->gameObject().SetActive(true);
    world.Frame();
    EXPECT_EQ(world.Pixel(80, 45), kRed);
    // The second sprite stands at world x 2, which is 20 px right of the centre column 80.
    EXPECT_EQ(world.Pixel(100, 45), kRed);
    // The frame held by the sprite must be the one from the new index, whose x is 10.
    EXPECT_EQ(shown->frame()->x, 10);
}

// The inactive sprite never reaches the list, while the one 50 units to the right is submitted and
// then left out, as its centre would be at column 580 of a 160 px wide screen. That is why one
// item is submitted and none drawn.
TEST(RenderSprite, InactiveAndOffScreenSpritesAreNotDrawn) {
    RenderWorld world;
    auto* hidden = world.AddSprite("white", {0, 0, 0});
    world.AddSprite("white", {50, 0, 0});
    hidden->gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(world.Pixel(80, 45), kBlack);
    EXPECT_EQ(world.renderer->stats().itemsSubmitted, 1);
    EXPECT_EQ(world.renderer->stats().itemsDrawn, 0);
}

// Each broken index must give a message that holds both the path of the file and the place in it,
// written as a zero-based entry number and a field name. A failed load must also leave the atlas
// empty.
TEST(AtlasLoad, BrokenIndexesAreReportedWithFileAndField) {
    TempDir dir;
    WriteFixtureAtlas(dir.path);
    const std::string png = dir.path + "/atlas.png", json = dir.path + "/bad.json";
    struct Case {
        const char* text;
        const char* message;
    };
    // The out-of-bounds case starts at x 60 and is 10 wide, so it ends at 70, past the 64 px
    // image. In the duplicate case the second entry is the one reported, hence [1].
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"frames": {}})", "frames: not an array"},
        {R"([{"x": 0, "y": 0, "w": 1, "h": 1}])", "[0].name: missing"},
        {R"([{"name": "a", "x": 0, "y": 0, "w": 1}])", "[0].h: missing"},
        {R"([{"name": "a", "x": 0, "y": 0, "w": "wide", "h": 1}])", "[0].w: not a number"},
        {R"([{"name": "a", "x": 60, "y": 0, "w": 10, "h": 10}])", "reaches outside the 64 x 16 image"},
        {R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}, {"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}])",
         "[1].name: \"a\" appears twice"},
        {R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "pixelsPerUnit": 0}])",
         "[0].pixelsPerUnit: must be above 0"},
    };
    for (const auto& c : cases) {
        // All cases reuse one path. The temporary stream replaces the earlier text and closes at
        // the end of this line, so Load reads the finished file.
        std::ofstream(json) << c.text;
        Atlas atlas;
        std::string error = atlas.Load(json, png);
        EXPECT_NE(error.find(json), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(atlas.empty());
    }
    Atlas atlas;
    // Here the index is good and the image is absent, so the message must name the image. The same
    // atlas object is then loaded again with the right path, which shows that a failed load does
    // not prevent a later one.
    EXPECT_NE(atlas.Load(dir.path + "/atlas.json", dir.path + "/missing.png").find("missing.png"),
              std::string::npos);
    EXPECT_EQ(atlas.Load(dir.path + "/atlas.json", png), "");
    const SpriteFrame* f = atlas.Find("corner");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 40);
    EXPECT_EQ(f->pivot, Vector2(0, 0));
    // The size in world units is the pixel size divided by the frame's pixels per unit.
    EXPECT_EQ(f->worldSize(), Vector2(1, 1));
}

}  // namespace
}  // namespace sh::test
