// The light pass on a small offscreen frame: a white wall under ambient and local lights.
#include <gtest/gtest.h>

#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform_render/RenderFixture.h"

namespace sh::test {
namespace {

struct LitRoom : RenderWorld {
    LitRoom() {
        // A white wall filling the 160 x 90 screen.
        AddSprite("white", {0, 0, 0})->transform().SetLocalScale({16, 9, 1});
    }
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
    room.AddLight(LightKind::Global, {}, {1, 1, 1, 0.1f});
    auto* lamp = room.AddLight(LightKind::Point, {-4, 0, 0}, {1, 0.8f, 0.5f, 1});
    lamp->radius = 3;
    room.Frame();
    const Rgb dark = room.Pixel(150, 45);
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
    EXPECT_EQ(room.Pixel(80, 45), kRed);
    EXPECT_LT(room.Brightness(20, 20), 100);
}

TEST(LightMapBuffer, StretchedMultiplyIsSmoothAndKeepsTheFourthByte) {
    LightMap map;
    map.Resize(8, 4, 2);
    map.Clear({1, 1, 1, 0.5f});
    std::vector<std::uint32_t> px(8 * 4, 0x80C8C8C8u);
    map.Multiply(px.data(), 8 * 4, 8, 4, 16, 8, 0);
    for (std::uint32_t p : px) EXPECT_EQ(p, 0x80646464u);
    // Overbright light saturates instead of wrapping around.
    map.Clear({1, 1, 1, 3});
    std::vector<std::uint32_t> bright(8 * 4, 0xFF808080u);
    map.Multiply(bright.data(), 8 * 4, 8, 4, 16, 8, 0);
    for (std::uint32_t p : bright) EXPECT_EQ(p, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sh::test
