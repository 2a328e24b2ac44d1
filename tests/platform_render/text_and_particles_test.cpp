// Text textures (cache, layout, colours on screen) and particle emitters.
#include <gtest/gtest.h>

#include "platform/ParticleEmitter.h"
#include "platform/TextCache.h"
#include "platform_render/RenderFixture.h"

namespace sh::test {
namespace {

// Draws the text in the top-left corner at the texture's own size, so no scaling blurs its
// colours. The texture is asked for anew on each draw, which lets a test change the request
// between frames.
struct TextOnScreen : ScreenDrawable {
    TextRequest request;
    void DrawScreen(Renderer& r) override {
        const TextTexture& t = r.texts().Get(request);
        ScreenQuad q;
        q.texture = t.texture;
        q.dst = {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)};
        r.DrawScreen(q);
    }
};

// The loops cover the 160 x 90 screen that a RenderWorld has by default; a test with another size
// would need other bounds. The test is a plain function pointer, so a lambda passed here cannot
// capture anything.
bool AnyPixel(const RenderWorld& w, bool (*test)(Rgb)) {
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            if (test(w.Pixel(x, y))) return true;
    return false;
}

TEST(Text, EqualRequestsAreRasterisedOnce) {
    RenderWorld world;
    TextCache& cache = world.renderer->texts();
    // The sizes and counts below depend on real glyphs, so the test stops here when there is no
    // font.
    ASSERT_TRUE(cache.fontFound());
    TextRequest a;
    a.markup = "Need a <color=green>Key</color>!";
    a.base.size = 20;
    // This reference is still read after further calls to Get, so entries added to the cache later
    // must not move or drop it.
    const TextTexture& first = cache.Get(a);
    EXPECT_GT(first.w, 0);
    EXPECT_EQ(first.lines, 1);
    TextRequest faded = a;
    faded.base.color.a = 0.3f;  // opacity is applied when drawing, not baked into the texture
    EXPECT_EQ(cache.Get(faded).texture, first.texture);
    EXPECT_EQ(cache.rasterisedCount(), 1);
    TextRequest typed = a;
    // Eight visible characters leave "Need a K". That is different markup and so a second texture,
    // narrower than the full text. It is requested twice below, yet the count rises to just 2.
    typed.markup = TruncateRichText(a.markup, 8);
    EXPECT_NE(cache.Get(typed).texture, first.texture);
    EXPECT_LT(cache.Get(typed).w, first.w);
    EXPECT_EQ(cache.rasterisedCount(), 2);
}

TEST(Text, WrapsAtTheGivenWidthAndBreaksAtNewlines) {
    RenderWorld world;
    TextCache& cache = world.renderer->texts();
    TextRequest r;
    r.base.size = 16;
    r.markup = "one two three four five six";
    int w = 0, h = 0;
    cache.Measure(r, w, h);
    // Half the measured one-line width forces at least one break. The text has short words, so
    // each fits into that width and no line needs to stick out.
    r.wrapWidth = w / 2;
    const TextTexture& wrapped = cache.Get(r);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.w, w / 2);
    EXPECT_GT(wrapped.h, h);
    // With a wrap width of 0 nothing is broken for width, so the newline alone must account for
    // the second line.
    r.wrapWidth = 0;
    r.markup = "one\ntwo";
    EXPECT_EQ(cache.Get(r).lines, 2);
}

TEST(Text, ColourTagsShowOnScreen) {
    struct Case {
        const char* markup;
        bool green;
    };
    const Case cases[] = {{"<color=green>Key</color>", true}, {"Key", false}};
    for (const auto& c : cases) {
        RenderWorld world;
        TextOnScreen text;
        text.request.markup = c.markup;
        text.request.base.size = 30;
        world.renderer->AddScreenDrawable(&text);
        world.Frame();
        // The renderer was given the address of a local that is destroyed before the world is, so
        // it is taken out again first.
        world.renderer->RemoveScreenDrawable(&text);
        // White letters also have a high green value, so this test asks for low red and blue as
        // well. The looser one below it keeps the untagged case from passing just because nothing
        // was drawn.
        EXPECT_EQ(AnyPixel(world, [](Rgb p) { return p.g > 150 && p.r < 60 && p.b < 60; }), c.green)
            << c.markup;
        EXPECT_TRUE(AnyPixel(world, [](Rgb p) { return p.g > 150; })) << c.markup << ": the text is drawn";
    }
}

// A label standing in the world: a text texture placed like a sprite, lit with the scene.
struct WorldLabel : WorldDrawable {
    // Must be set before the first frame, since Draw uses it without a check.
    Renderer* renderer = nullptr;
    void Draw(RenderList& list) override {
        TextRequest t;
        t.markup = "<color=green>Key</color>";
        t.base.size = 20;
        const TextTexture& tex = renderer->texts().Get(t);
        TextureDraw d;
        d.texture = tex.texture;
        d.w = tex.w;
        d.h = tex.h;
        d.pixelsPerUnit = 10;  // one texture pixel per screen pixel on the test screen
        d.world = Affine2{1, 0, 0, 1, -3, 2};
        list.Texture(d);
    }
};

TEST(Text, WorldTextureIsPlacedLikeASprite) {
    RenderWorld world;
    WorldLabel label;
    label.renderer = world.renderer;
    world.renderer->AddWorldDrawable(&label);
    world.Frame();
    world.renderer->RemoveWorldDrawable(&label);
    // Centred on world (-3, 2) = screen (50, 25).
    int minX = 160, maxX = 0, minY = 90, maxY = 0;
    // Finds the box around all lit pixels. The limits start the wrong way round, with the minimum
    // at 160 and the maximum at 0, so an empty screen leaves them crossed and fails the assertion
    // below.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            if (world.Pixel(x, y).g > 100) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_LT(minX, maxX) << "nothing drawn";
    // The letters do not fill their texture evenly, so the middle of the visible pixels may be a
    // few pixels off the texture's centre.
    EXPECT_NEAR((minX + maxX) / 2.0, 50, 4);
    EXPECT_NEAR((minY + maxY) / 2.0, 25, 5);
}

// Equal minimum and maximum values and a spread of 0 remove the randomness, so all five particles
// travel together. The rate of 0 means they come from Emit alone. At 0.5 units each is 5 px wide,
// so after 5 px of flight they are clear of column 78.
TEST(Particles, BurstsFlyFadeAndDie) {
    RenderWorld world;
    GameObject* o = world.engine->scene().CreateGameObject("shards");
    auto* e = o->AddComponent<ParticleEmitter>();
    e->rate = 0;
    e->lifetimeMin = e->lifetimeMax = 0.5f;
    e->speedMin = e->speedMax = 2;
    e->direction = 0;
    e->spreadAngle = 0;
    e->startSize = e->endSize = 0.5f;
    e->startColor = {1, 1, 1, 1};
    e->endColor = {1, 1, 1, 1};
    e->Emit(5);
    EXPECT_EQ(e->particleCount(), 5);
    for (int i = 0; i < 15; ++i) world.Frame();  // 0.25 s: 0.5 units = 5 px to the right
    EXPECT_EQ(world.Pixel(85, 45), kWhite);
    EXPECT_EQ(world.Pixel(78, 45), kBlack);
    // These make 31 frames, about 0.517 s, just past the lifetime of 0.5 s.
    for (int i = 0; i < 16; ++i) world.Frame();
    EXPECT_EQ(e->particleCount(), 0);
}

// The flow runs for 0.5 s at 60 per second, which makes 30 particles. The 60 frames last a full
// second, so an emitter that ignored its duration would reach about 60. The lifetime of 10 s keeps
// any from dying before they are counted.
TEST(Particles, AFlowEmitsAtItsRateAndStopsWithItsDuration) {
    RenderWorld world;
    GameObject* o = world.engine->scene().CreateGameObject("dust");
    auto* e = o->AddComponent<ParticleEmitter>();
    e->loop = false;
    e->rate = 60;
    e->duration = 0.5f;
    e->lifetimeMin = e->lifetimeMax = 10;
    e->Play();
    for (int i = 0; i < 60; ++i) world.Frame();
    EXPECT_NEAR(e->particleCount(), 30, 2);
    EXPECT_FALSE(e->isPlaying());
}

}  // namespace
}  // namespace sh::test
