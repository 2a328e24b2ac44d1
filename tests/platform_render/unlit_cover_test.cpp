// Unlit items in the one draw order: a lit item sorted in front covers an unlit glow, one sorted behind is
// covered by it, and the light darkens the lit item but never the glow. Both light compositors (in place
// on the software surface, and the stretched texture the GPU uses).
#include <gtest/gtest.h>

#include <functional>

#include "platform/Light2D.h"
#include "platform/RenderList.h"
#include "platform_render/RenderFixture.h"

namespace sh::test {
namespace {

// Items put straight into the frame's list, with the sort keys and lit flags a test wants.
struct ListDrawable : WorldDrawable {
    std::function<void(RenderList&)> items;
    void Draw(RenderList& list) override { items(list); }
};

// The "white" frame stretched over screen columns [left, right) on rows 40..49, tinted `color`.
struct Strip {
    int left, right;
    Color color;
    int order;
    bool lit;
};

struct UnlitRoom : RenderWorld {
    ListDrawable drawable;
    explicit UnlitRoom(float ambient, bool asTexture) {
        renderer->lightMapAsTexture = asTexture;
        GameObject* o = engine->scene().CreateGameObject("ambient");
        o->AddComponent<Light2D>(LightKind::Global)->color = {1, 1, 1, ambient};
        renderer->AddWorldDrawable(&drawable);
    }
    ~UnlitRoom() { renderer->RemoveWorldDrawable(&drawable); }

    void Draw(std::vector<Strip> strips) {
        drawable.items = [this, strips](RenderList& list) {
            const SpriteFrame* white = renderer->FindSprite("white");
            for (const Strip& s : strips) {
                // Screen column c is world x (c - 80) / 10; the frame is one unit wide.
                const float width = (s.right - s.left) / 10.f;
                const float centre = ((s.left + s.right) / 2.f - 80) / 10.f;
                SortKey key;
                key.order = s.order;
                list.Sprite(*white, Affine2{width, 0, 0, 1, centre, 0}, s.color, key, false, false,
                            SpriteMaskInteraction::None, s.lit);
            }
        };
        Frame();
    }
};

constexpr bool kCompositors[] = {false, true};  // light map in place, as a texture

void ExpectNear(Rgb seen, Rgb want, const std::string& what) {
    EXPECT_NEAR(seen.r, want.r, 3) << what;
    EXPECT_NEAR(seen.g, want.g, 3) << what;
    EXPECT_NEAR(seen.b, want.b, 3) << what;
}

TEST(UnlitInOrder, ALitBodyCoversAGlowBehindItAndTheGlowCoversABodyBehindIt) {
    // A glow on columns 70..84 and a body on 80..94: 72 shows only the glow, 82 both, 92 only the body.
    struct Case {
        const char* what;
        float ambient;
        Color glow;
        int bodyOrder;  // the glow's order is 1
        float bodyAlpha;
        Rgb glowOnly, overlap, bodyOnly;
    };
    const Case cases[] = {
        {"dark room, body in front", 0.1f, {1, 0, 0, 1}, 2, 1, kRed, {26, 26, 26}, {26, 26, 26}},
        {"dark room, body behind", 0.1f, {1, 0, 0, 1}, 0, 1, kRed, kRed, {26, 26, 26}},
        {"dark room, half-clear body in front",
         0.1f,
         {1, 0, 0, 1},
         2,
         0.5f,
         kRed,
         {141, 13, 13},
         {13, 13, 13}},
        {"pitch dark, body in front", 0, {1, 0, 0, 1}, 2, 1, kRed, kBlack, kBlack},
        {"bright light, body in front", 2, {0.5f, 0.5f, 0.5f, 1}, 2, 1, {128, 128, 128}, kWhite, kWhite},
        {"bright light, body behind",
         2,
         {0.5f, 0.5f, 0.5f, 1},
         0,
         1,
         {128, 128, 128},
         {128, 128, 128},
         kWhite},
    };
    for (bool asTexture : kCompositors)
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (asTexture ? " (texture)" : " (in place)");
            UnlitRoom room(c.ambient, asTexture);
            room.Draw({{70, 85, c.glow, 1, false}, {80, 95, {1, 1, 1, c.bodyAlpha}, c.bodyOrder, true}});
            ExpectNear(room.Pixel(72, 45), c.glowOnly, what + ": glow alone");
            ExpectNear(room.Pixel(82, 45), c.overlap, what + ": overlap");
            ExpectNear(room.Pixel(92, 45), c.bodyOnly, what + ": body alone");
            EXPECT_EQ(room.Pixel(82, 30), kBlack) << what << ": outside both";
        }
}

TEST(UnlitInOrder, LayersOfLitAndUnlitItemsShowTheNearestOne) {
    // Each item starts 5 columns right of the one behind it and all end at column 100: red glow, lit
    // white body, blue glow, lit white lid (a plain rectangle, as particles are).
    for (bool asTexture : kCompositors) {
        UnlitRoom room(0.1f, asTexture);
        const SpriteFrame* white = room.renderer->FindSprite("white");
        room.drawable.items = [&](RenderList& list) {
            auto strip = [&](int left, Color color, int order, bool lit) {
                SortKey key;
                key.order = order;
                const float width = (100 - left) / 10.f, centre = ((left + 100) / 2.f - 80) / 10.f;
                list.Sprite(*white, Affine2{width, 0, 0, 1, centre, 0}, color, key, false, false,
                            SpriteMaskInteraction::None, lit);
            };
            strip(70, {1, 0, 0, 1}, 1, false);
            strip(75, {1, 1, 1, 1}, 2, true);
            strip(80, {0, 0, 1, 1}, 3, false);
            SortKey lid;
            lid.order = 4;
            list.Rect({1.25f, 0}, {1.5f, 1}, {1, 1, 1, 1}, lid, true);  // columns 85..99
        };
        room.Frame();
        const std::string what = asTexture ? "texture" : "in place";
        ExpectNear(room.Pixel(72, 45), kRed, what + ": the red glow");
        ExpectNear(room.Pixel(77, 45), {26, 26, 26}, what + ": the body over it");
        ExpectNear(room.Pixel(82, 45), kBlue, what + ": the blue glow over the body");
        ExpectNear(room.Pixel(92, 45), {26, 26, 26}, what + ": the lid over all");
    }
}

TEST(UnlitInOrder, AMaskStillCutsAGlowABodyCovers) {
    // The red glow on columns 70..84 shows only outside a mask over columns 70..77; a body in front covers
    // columns 80..94.
    for (bool asTexture : kCompositors) {
        UnlitRoom room(0.1f, asTexture);
        GameObject* mask = room.engine->scene().CreateGameObject("mask");
        mask->transform().SetPosition({-0.6f, 0, 0});
        mask->AddComponent<SpriteMask>()->size = {0.8f, 4};
        const SpriteFrame* white = room.renderer->FindSprite("white");
        room.drawable.items = [&](RenderList& list) {
            SortKey glow, body;
            glow.order = 1;
            body.order = 2;
            list.Sprite(*white, Affine2{1.5f, 0, 0, 1, -0.25f, 0}, {1, 0, 0, 1}, glow, false, false,
                        SpriteMaskInteraction::VisibleOutsideMask, false);
            list.Sprite(*white, Affine2{1.5f, 0, 0, 1, 0.75f, 0}, {1, 1, 1, 1}, body, false, false,
                        SpriteMaskInteraction::None, true);
        };
        room.Frame();
        const std::string what = asTexture ? "texture" : "in place";
        EXPECT_EQ(room.Pixel(74, 45), kBlack) << what << ": masked";
        ExpectNear(room.Pixel(78, 45), kRed, what + ": the glow");
        ExpectNear(room.Pixel(82, 45), {26, 26, 26}, what + ": the body over it");
    }
}

TEST(UnlitInOrder, TheDrawOrderListsUnlitItemsWhereTheySort) {
    UnlitRoom room(0.1f, false);
    ListDrawable front, back;
    const SpriteFrame* white = room.renderer->FindSprite("white");
    auto item = [&](ListDrawable& d, int order, bool lit) {
        d.items = [=](RenderList& list) {
            SortKey key;
            key.order = order;
            list.Sprite(*white, Affine2{}, {1, 1, 1, 1}, key, false, false, SpriteMaskInteraction::None, lit);
        };
        room.renderer->AddWorldDrawable(&d);
    };
    room.drawable.items = [](RenderList&) {};
    item(front, 2, true);
    item(back, 1, false);
    room.Frame();
    const std::vector<const WorldDrawable*> want{&back, &front};
    EXPECT_EQ(room.renderer->LastDrawOrder(), want);
    room.renderer->RemoveWorldDrawable(&front);
    room.renderer->RemoveWorldDrawable(&back);
}

}  // namespace
}  // namespace sh::test
