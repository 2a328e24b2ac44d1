// The light pass on a small offscreen frame: a white wall under ambient and local lights.
#include <gtest/gtest.h>

#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform_render/RenderFixture.h"

namespace sh::test {
namespace {

// Renders small scenes with lights in software and reads pixels back to check the light pass. Most
// tests build a LitRoom, add lights, run a frame and compare pixels; the last two work on a
// LightMap buffer directly, without an engine. The camera looks at the origin with 10 px per unit,
// so world (0, 0) is pixel (80, 45) and a point x units to the right is column 80 + 10x. The white
// wall makes each pixel show the light that falls on it.
struct LitRoom : RenderWorld {
    LitRoom() {
        // A white wall filling the 160 x 90 screen.
        AddSprite("white", {0, 0, 0})->transform().SetLocalScale({16, 9, 1});
    }
    // Sets only the place, kind and colour; tests that need a certain reach or shape set it on the
    // returned light before the frame is drawn.
    Light2D* AddLight(LightKind kind, Vector3 at, Color color) {
        GameObject* o = engine->scene().CreateGameObject("light");
        o->transform().SetPosition(at);
        auto* l = o->AddComponent<Light2D>(kind);
        l->color = color;
        return l;
    }
};

TEST(Lighting, WithoutLightsTheSceneIsDrawnAsAuthored) {
    LitRoom room;
    room.Frame();
    EXPECT_EQ(room.Pixel(10, 10), kWhite);
}

TEST(Lighting, AmbientDarkensAndAPointLightBrightensAPool) {
    LitRoom room;
    // The colour's alpha acts as the strength of the light: white at 0.1 gives 255 x 0.1 = 25.5,
    // hence the expected value of about 26.
    room.AddLight(LightKind::Global, {}, {1, 1, 1, 0.1f});
    auto* lamp = room.AddLight(LightKind::Point, {-4, 0, 0}, {1, 0.8f, 0.5f, 1});
    lamp->radius = 3;
    room.Frame();
    const Rgb dark = room.Pixel(150, 45);
    // The lamp at x -4 is centred on column 40 and its radius of 3 units covers columns 10 to 70.
    // Column 55 is halfway out and column 75 is already beyond the edge.
    const Rgb pool = room.Pixel(40, 45);
    EXPECT_NEAR(dark.r, 26, 2) << "ambient 0.1 of white";
    EXPECT_GT(pool.r, 200);
    EXPECT_GT(pool.r, pool.b) << "warm light";
    // Brightness falls off from the centre to the edge of the radius.
    EXPECT_GT(room.Brightness(40, 45), room.Brightness(55, 45));
    EXPECT_GT(room.Brightness(55, 45), room.Brightness(75, 45));
    EXPECT_EQ(room.Pixel(75, 45), dark) << "beyond the radius only the ambient remains";
}

TEST(Lighting, ALightWithZeroAlphaAddsNothing) {
    LitRoom room;
    room.AddLight(LightKind::Global, {}, {0.2f, 0.2f, 0.3f, 0.5f});
    room.Frame();
    std::vector<Rgb> before;
    for (int x = 0; x < 160; x += 7) before.push_back(room.Pixel(x, 45));
    auto* off = room.AddLight(LightKind::Point, {0, 0, 0}, {1, 1, 1, 0});
    // A radius of 20 units covers the whole 16-unit wall, so any contribution from this light
    // would show in the sampled row.
    off->radius = 20;
    room.AddLight(LightKind::Cone, {0, 0, 0}, {1, 0.5f, 0, 0});
    room.Frame();
    std::vector<Rgb> after;
    for (int x = 0; x < 160; x += 7) after.push_back(room.Pixel(x, 45));
    EXPECT_EQ(before, after);
}

TEST(Lighting, AConeShinesOnlyWhereItPoints) {
    struct Case {
        const char* what;
        float objectAngle, rotation, xScale;
        int litX, darkX;  // screen columns on the cone's row, 3 units either side
    };
    const Case cases[] = {
        {"along the x axis", 0, 0, 1, 110, 50},
        {"turned by its rotation", 0, 180, 1, 50, 110},
        {"turned with its object", 180, 0, 1, 50, 110},
        {"mirrored with its parent's scale", 0, 0, -1, 50, 110},
    };
    for (const auto& c : cases) {
        LitRoom room;
        room.AddLight(LightKind::Global, {}, {1, 1, 1, 0.05f});
        auto* cone = room.AddLight(LightKind::Cone, {0, 0, 0}, {1, 1, 1, 1});
        // The radius reaches well past the sample points 3 units away, and the doubled intensity
        // lifts the lit one clearly above the threshold. The ambient of 0.05 alone gives a
        // brightness of about 39, below the limit of 60.
        cone->radius = 6;
        cone->falloff = 1;
        cone->intensity = 2;
        cone->coneAngle = 40;
        cone->rotation = c.rotation;
        cone->transform().SetLocalEulerAngles({0, 0, c.objectAngle});
        cone->transform().SetLocalScale({c.xScale, 1, 1});
        room.Frame();
        EXPECT_GT(room.Brightness(c.litX, 45), 400) << c.what;
        EXPECT_LT(room.Brightness(c.darkX, 45), 60) << c.what;
        // This point is 30 px across and 35 px up from the light, about 49 degrees off the x axis.
        // At 4.6 units it lies within the radius of 6, so only the opening angle keeps it dark.
        EXPECT_LT(room.Brightness(110, 10), 60) << c.what << ": outside the opening angle";
    }
}

TEST(Lighting, ASpriteLightTakesTheShapeOfItsFrame) {
    LitRoom room;
    room.AddLight(LightKind::Global, {}, {1, 1, 1, 0.1f});
    // An opaque frame scaled to 2 x 2 units at (2, 0): that square is lit, its surroundings are not.
    auto* window = room.AddLight(LightKind::Sprite, {2, 0, 0}, {1, 1, 1, 1});
    window->sprite = "white";
    window->transform().SetLocalScale({2, 2, 1});
    room.Frame();
    // The lit square covers columns 90 to 110 and rows 35 to 55. The two dark samples lie 5 px
    // below it and 10 px to its right, where the ambient alone gives about 78.
    EXPECT_GT(room.Brightness(100, 45), 600);
    EXPECT_LT(room.Brightness(100, 60), 100);
    EXPECT_LT(room.Brightness(120, 45), 100);
}

TEST(Lighting, UnlitSpritesKeepTheirColourInTheDark) {
    LitRoom room;
    room.AddLight(LightKind::Global, {}, {1, 1, 1, 0.1f});
    auto* bulb = room.AddSprite("red", {0, 0, -1}, 5);
    bulb->lit = false;
    room.Frame();
    // The comparison is exact because an unlit sprite must not be scaled by the ambient at all,
    // while the wall around it is.
    EXPECT_EQ(room.Pixel(80, 45), kRed);
    EXPECT_LT(room.Brightness(20, 20), 100);
}

TEST(Lighting, AWindowDrawnInSoftwareIsLitToo) {
    // Machines without a GPU draw into the window's own surface; the light pass must reach it there.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    WriteFixtureAtlas(dir.path);
    EngineOptions o;
    o.headless = true;
    o.dataDir = dir.path;
    o.assetDir = dir.path;
    o.echoLog = false;
    Engine engine(o);
    DisplayOptions d;
    // The engine itself stays headless, but the display must open a window, since the offscreen
    // path is covered by the other tests.
    d.headless = false;
    auto& display = engine.AddSystem<Display>(engine, d);
    ASSERT_TRUE(display.ok());
    auto& renderer = engine.AddSystem<Renderer>(engine, display);
    ASSERT_TRUE(renderer.software());
    // No sprite is drawn, so the white background is the only thing lit, and the centre pixel
    // shows the ambient directly.
    engine.scene().CreateGameObject("camera")->AddComponent<Camera>()->backgroundColor = Color::White();
    engine.scene().CreateGameObject("ambient")->AddComponent<Light2D>(LightKind::Global)->color = {1, 1, 1,
                                                                                                   0.1f};
    engine.Frame(1.f / 60);
    const std::string shot = dir.path + "/shot.png";
    ASSERT_TRUE(display.SaveScreenshot(shot));
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr);
    // Converting to a known layout makes the lowest byte of each pixel the blue channel, whatever
    // format the loaded image has.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    // The pitch counts bytes, so it is divided by 4 to step in whole pixels.
    const Uint32 p =
        static_cast<const Uint32*>(argb->pixels)[(argb->h / 2) * (argb->pitch / 4) + argb->w / 2];
    SDL_FreeSurface(argb);
    EXPECT_NEAR(static_cast<int>(p & 255), 26, 2);
}

TEST(LightMapBuffer, MultiplyScalesColoursSaturatesAndKeepsTheFourthByte) {
    struct Case {
        int divisor;
        Color light;
        std::uint32_t in, out;  // ARGB pixels
    };
    // Each colour byte is multiplied by light colour times alpha: 0xC8 is 200, and half of it is
    // 100, or 0x64. The top byte stays as it was, 0x80 in the first three cases. With alpha 3, 128
    // x 3 = 384 has to stop at 255. The divisors must not change any result, because the light is
    // uniform.
    const Case cases[] = {
        {2, {1, 1, 1, 0.5f}, 0x80C8C8C8u, 0x80646464u},
        {1, {1, 1, 1, 0.5f}, 0x80C8C8C8u, 0x80646464u},
        {3, {1, 1, 1, 0.5f}, 0x80C8C8C8u, 0x80646464u},
        {2, {1, 0.5f, 0, 1}, 0xFFC8C8C8u, 0xFFC86400u},
        {3, {1, 0.5f, 0, 1}, 0xFFC8C8C8u, 0xFFC86400u},
        {2, {1, 1, 1, 3}, 0xFF808080u, 0xFFFFFFFFu},  // overbright saturates instead of wrapping round
        {1, {1, 1, 1, 3}, 0xFF808080u, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        LightMap map;
        map.Resize(13, 7, c.divisor);  // odd sizes reach the edge and tail paths
        map.Clear(c.light);
        std::vector<std::uint32_t> px(13 * 7, c.in);
        map.Multiply(px.data(), 13 * 4, 13, 7, 16, 8, 0);
        for (std::uint32_t p : px)
            ASSERT_EQ(p, c.out) << "divisor " << c.divisor << std::hex << " in " << c.in;
    }
}

TEST(LightMapBuffer, DivisorsAgreeOnASmoothLight) {
    // The half-resolution fast path and the general path see the same light to within a few levels.
    std::vector<std::uint32_t> half(64 * 32, 0xFFFFFFFFu), full(64 * 32, 0xFFFFFFFFu);
    // Both buffers start out white, so after Multiply each byte is the light level itself and the
    // two can be compared directly.
    RadialLight light;
    light.center = {20, 16};
    light.radius = 30;
    light.r = light.g = light.b = 1;
    for (auto [divisor, pixels] : {std::pair{2, &half}, std::pair{1, &full}}) {
        LightMap map;
        map.Resize(64, 32, divisor);
        map.Clear({0, 0, 0, 1});
        map.Add(light);
        map.Multiply(pixels->data(), 64 * 4, 64, 32, 16, 8, 0);
    }
    // Away from the peak (where half resolution rounds the tip off) they agree closely.
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Leaves out the 7 x 7 pixels around the light's centre at (20, 16).
            if (std::abs(x - 20) <= 3 && std::abs(y - 16) <= 3) continue;
            const std::size_t i = static_cast<std::size_t>(y) * 64 + x;
            worst =
                std::max(worst, std::abs(static_cast<int>(half[i] & 255) - static_cast<int>(full[i] & 255)));
        }
    EXPECT_LE(worst, 6);
    EXPECT_GT(full[16 * 64 + 20] & 255, 240u);
    // Column 63 is 43 px from the centre, beyond the radius of 30, and the map was cleared to
    // black, so nothing may remain.
    EXPECT_EQ(full[16 * 64 + 63] & 255, 0u);
}

}  // namespace
}  // namespace sh::test
