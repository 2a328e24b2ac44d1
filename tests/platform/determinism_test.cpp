// A seeded engine with a fixed frame time repeats itself frame for frame.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/TypeRegistry.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Wanders by dice, spawns and destroys, and tweens: the kinds of work a room does.
struct Wanderer : Component {
    // Moves last 0.4 s but the wait is at most 0.3 s, so a new move starts while the last still
    // runs, and overlapping tweens are part of what must repeat.
    Task Walk() {
        for (;;) {
            co_await Seconds(random().Range(0.05f, 0.3f));
            Tweens::Move(transform(), {random().Range(-9.f, 9.f), random().Range(-5.4f, -2.1f), 0}, 0.4f);
            if (random().Range(0, 4) == 0) {
                // Made and destroyed in the same pass, so objects come and go without piling up
                // over the run.
                GameObject* mark = gameObject().scene().CreateGameObject("mark");
                mark->transform().SetPosition(transform().position());
                mark->AddComponent<Component>();
                Destroy(mark);
            }
        }
    }
    void Start() override { StartSequence(Walk()); }
    // Draws once per fixed step, so a step more or less would also shift the draws that come after
    // it.
    void FixedUpdate() override { transform().Translate({0.001f * random().Range(-1.f, 1.f), 0, 0}); }
};

// Runs five wanderers for 600 frames and hashes only the end state; a difference early on has time
// to spread through later draws.
std::uint64_t RunSeeded(std::uint64_t seed) {
    test::TestEngine e(seed);
    for (int i = 0; i < 5; ++i)
        e->scene().CreateGameObject("w" + std::to_string(i))->AddComponent<Wanderer>();
    e.Frames(600);
    return e->StateHash();
}

TEST(Determinism, SameSeedSameStateAfterManyFrames) {
    // The second run with seed 11 would differ if anything leaked from one engine to the next;
    // seed 12 shows that the hash isn't simply constant.
    std::uint64_t a = RunSeeded(11);
    EXPECT_EQ(a, RunSeeded(11));
    EXPECT_NE(a, RunSeeded(12));
}

struct Fixture : Component {
    int uses = 0;
};
struct LampDef {
    float warmth = 0.5f;  // 0 cold .. 1 warm
};
// The glow field is left out of the type registration in DigestOf, so a change to the tween that
// drives it has to show in the hash through the tween itself.
struct Lamp : Fixture {
    LampDef def;
    float brightness = 1;
    std::string label = "hall";
    Ref<GameObject> target;
    float glow = 0;  // not level data
};

// A small world with level-data fields, a tween and a moving body; a mutation may change one thing.
std::uint64_t DigestOf(const std::function<void(test::TestEngine&, Lamp&)>& before,
                       const std::function<void(test::TestEngine&, Lamp&)>& after) {
    test::TestEngine e;
    e->AddSystem<PhysicsWorld>(*e);
    // The base type is registered first, as the lamp's registration names it as parent; that link
    // is how a change to the inherited field can reach the hash.
    e->types().Register<Fixture>("TestFixture").Field("uses", &Fixture::uses);
    e->types()
        .Register<Lamp>("TestLamp", "TestFixture")
        .Field("brightness", &Lamp::brightness)
        .Field("label", &Lamp::label)
        .Field("target", &Lamp::target)
        .Field("warmth", &Lamp::def, &LampDef::warmth);
    GameObject* lampObject = e->scene().CreateGameObject("lamp");
    e->scene().CreateGameObject("switch", &lampObject->transform());
    auto* lamp = lampObject->AddComponent<Lamp>();
    // Points at its own object to begin with; the child named switch exists so that a case can
    // point it elsewhere.
    lamp->target = lampObject;
    GameObject* body = e->scene().CreateGameObject("body");
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>();
    Lamp* l = lamp;
    // Takes 2 s, far longer than the three frames run here, so it is still under way when a case
    // kills it or compares its progress.
    Tweens::Float(
        *lamp, [l] { return l->glow; }, [l](float g) { l->glow = g; }, 1, 2.f);
    if (before) before(e, *lamp);
    e.Frames(3);
    // No frame runs between this change and the hash, so the changed value itself must be hashed,
    // not some later effect of it.
    if (after) after(e, *lamp);
    return e->StateHash();
}

TEST(Determinism, DigestSeesFieldsFlagsTweensTimeScaleAndBodies) {
    using Change = std::function<void(test::TestEngine&, Lamp&)>;
    const std::uint64_t base = DigestOf(nullptr, nullptr);
    // Two untouched worlds must agree first, or each inequality below would pass for no reason.
    EXPECT_EQ(base, DigestOf(nullptr, nullptr));
    const struct {
        const char* what;
        Change before, after;
    } cases[] = {
        {"a level-data field", nullptr, [](auto&, Lamp& l) { l.brightness = 2; }},
        {"a field of the base type", nullptr, [](auto&, Lamp& l) { l.uses = 1; }},
        {"a field of the definition struct", nullptr, [](auto&, Lamp& l) { l.def.warmth = 1; }},
        {"a text field", nullptr, [](auto&, Lamp& l) { l.label = "attic"; }},
        {"a reference field", nullptr,
         [](auto&, Lamp& l) { l.target = &l.transform().GetChild(0)->gameObject(); }},
        {"the enabled flag", nullptr, [](auto&, Lamp& l) { l.SetEnabled(false); }},
        {"a tween more", nullptr, [](auto&, Lamp& l) { Tweens::Scale(l.transform(), 2.f, 1.f); }},
        {"a tween less", nullptr, [](auto&, Lamp& l) { Tweens::Kill(l); }},
        {"a tween's progress",
         [](auto&, Lamp& l) {
             // Replacing the tween with an equal one delayed by a frame keeps the number of tweens
             // the same, leaving only its progress to tell the worlds apart.
             Tweens::Kill(l);  // the same tween, a frame late
             Lamp* p = &l;
             Tweens::Float(
                 l, [p] { return p->glow; }, [p](float g) { p->glow = g; }, 1, 2.f)
                 ->SetDelay(1 / 60.f);
         },
         nullptr},
        {"the time scale", nullptr, [](test::TestEngine& e, Lamp&) { e->time().SetTimeScale(0.5f); }},
        {"a body's velocity", nullptr,
         [](test::TestEngine& e, Lamp&) {
             // Set after the last frame, so the body hasn't moved yet and only its velocity
             // differs.
             e->scene().Find("body")->GetComponent<Rigidbody2D>()->velocity = {1, 0};
         }},
    };
    for (const auto& c : cases) EXPECT_NE(DigestOf(c.before, c.after), base) << c.what;
}

}  // namespace
}  // namespace sh
