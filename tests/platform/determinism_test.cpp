// A seeded engine with a fixed frame time repeats itself frame for frame.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Wanders by dice, spawns and destroys, and tweens: the kinds of work a room does.
struct Wanderer : Component {
    Task Walk() {
        for (;;) {
            co_await Seconds(random().Range(0.05f, 0.3f));
            Tweens::Move(transform(), {random().Range(-9.f, 9.f), random().Range(-5.4f, -2.1f), 0}, 0.4f);
            if (random().Range(0, 4) == 0) {
                GameObject* mark = gameObject().scene().CreateGameObject("mark");
                mark->transform().SetPosition(transform().position());
                mark->AddComponent<Component>();
                Destroy(mark);
            }
        }
    }
    void Start() override { StartSequence(Walk()); }
    void FixedUpdate() override { transform().Translate({0.001f * random().Range(-1.f, 1.f), 0, 0}); }
};

std::uint64_t RunSeeded(std::uint64_t seed) {
    test::TestEngine e(seed);
    for (int i = 0; i < 5; ++i)
        e->scene().CreateGameObject("w" + std::to_string(i))->AddComponent<Wanderer>();
    e.Frames(600);
    return e->StateHash();
}

TEST(Determinism, SameSeedSameStateAfterManyFrames) {
    std::uint64_t a = RunSeeded(11);
    EXPECT_EQ(a, RunSeeded(11));
    EXPECT_NE(a, RunSeeded(12));
}

}  // namespace
}  // namespace sh
