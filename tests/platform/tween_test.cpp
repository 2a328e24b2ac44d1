// Tweens: timing, easing ends, scaled and unscaled time, kill, and dying with the target.
#include <gtest/gtest.h>

#include <functional>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

struct Alpha : Component, Fadable {
    float a = 1;
    float GetAlpha() const override { return a; }
    void SetAlpha(float v) override { a = v; }
};

TEST(Tween, MoveReachesItsEndAfterItsDurationAndCompletesOnce) {
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("a");
    int done = 0;
    Tweens::Move(go->transform(), {10, 0, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    e.Frames(1, 0.1f);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-4);
    // One made during a frame counts from the next one.
    GameObject* late = e->scene().CreateGameObject("late");
    Tweens::MoveX(late->transform(), 1, 0.1f)->SetEase(Ease::Linear);
    e->Frame(0.1f);  // the frame in which it was made has not been counted yet...
    EXPECT_NEAR(late->transform().position().x, 1, 1e-4);  // ...but this one is
    e.Frames(3, 0.1f);
    EXPECT_NEAR(go->transform().position().x, 10, 1e-4);
    EXPECT_EQ(done, 1);
    e.Frames(3, 0.1f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, ScaledTweenWaitsAtTimeScaleZeroAndUnscaledGoesOn) {
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("a");
    auto* alpha = go->AddComponent<Alpha>();
    e->time().SetTimeScale(0);
    Tweens::Scale(go->transform(), 2.f, 0.2f)->SetEase(Ease::Linear);
    Tweens::Fade(*alpha, 0.f, 0.2f)->SetEase(Ease::Linear).SetUnscaled();
    e.Frames(4, 0.1f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(alpha->a, 0);
}

TEST(Tween, KillWithCompleteJumpsToTheEndAndTargetDeathEndsSilently) {
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("a");
    int done = 0;
    TweenPtr t = Tweens::LocalMove(go->transform(), {0, 5, 0}, 10.f);
    t->OnComplete([&] { ++done; });
    e.Frames(2);
    EXPECT_EQ(Tweens::Kill(go->transform(), true), 1);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->IsActive());

    GameObject* other = e->scene().CreateGameObject("b");
    TweenPtr u = Tweens::Rotate(other->transform(), {0, 0, 90}, 1.f);
    u->OnComplete([&] { ++done; });
    e->scene().Destroy(other);
    e.Frames(2);
    EXPECT_FALSE(u->IsActive());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(e->tweens().ActiveCount(), 0u);
}

// A door that swings back and forth: each completion starts the next swing on the same object.
TEST(Tween, KillWithCompleteSparesTweensStartedByTheCompletions) {
    test::TestEngine e;
    GameObject* door = e->scene().CreateGameObject("door");
    int swings = 0;
    std::function<void()> swing = [&] {
        ++swings;
        Tweens::LocalRotate(door->transform(), {0, 0, swings % 2 ? 90.f : 0.f}, 1.f)->OnComplete(swing);
    };
    Tweens::LocalMoveX(door->transform(), 2, 1.f)->OnComplete(swing);
    Tweens::Scale(door->transform(), 2.f, 1.f);
    EXPECT_EQ(Tweens::Kill(door->transform(), true), 2);
    EXPECT_EQ(swings, 1);
    EXPECT_FLOAT_EQ(door->transform().localPosition().x, 2);
    EXPECT_FLOAT_EQ(door->transform().localScale().x, 2);
    EXPECT_EQ(e->tweens().ActiveCount(), 1u);  // the swing the completion started goes on
    e.Frames(70);
    EXPECT_EQ(swings, 2);
}

TEST(Tween, DelayYoyoLoopsAndShortestRotation) {
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("a");
    go->transform().SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(go->transform(), {0, 0, 10}, 0.2f)->SetEase(Ease::Linear);
    auto* alpha = go->AddComponent<Alpha>();
    Tweens::Fade(*alpha, 0.f, 0.2f)->SetEase(Ease::Linear).SetDelay(0.1f).SetLoops(2, LoopType::Yoyo);
    e.Frames(1, 0.1f);  // rotation halfway; the fade has just used up its delay
    EXPECT_NEAR(go->transform().eulerAngles().z, 360, 1e-3);  // through 360, not back through 180
    EXPECT_FLOAT_EQ(alpha->a, 1);
    e.Frames(2, 0.1f);
    EXPECT_NEAR(alpha->a, 0, 1e-5);
    e.Frames(2, 0.1f);
    EXPECT_NEAR(alpha->a, 1, 1e-5);
    EXPECT_EQ(e->tweens().ActiveCount(), 0u);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0) << i;
        EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1) << i;
    }
    EXPECT_GT(EaseValue(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);  // pulls back before it goes
}

}  // namespace
}  // namespace sh
