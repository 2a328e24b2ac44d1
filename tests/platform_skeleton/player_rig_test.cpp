// The shipped player rigs: the animations and events the player's states ask for, seamless loops, and only
// sprites the art provides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/Files.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonDataCache.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Checks the shipped player rigs as data, with no renderer: each test gets a rig from the engine's
// SkeletonDataCache or checks the rig folder. The motion tests follow one path: reset a Skeleton
// to its setup pose, apply an animation at a chosen time, update the world transforms, then
// measure bone positions against the floor at y 0 or against another pose. That order matters,
// because world positions are stale until the update. This set lists the sprite names an
// attachment may use.
const std::set<std::string> kPlayerSprites = {"player/head",       "player/hair",      "player/torso",
                                              "player/arm_upper",  "player/arm_lower", "player/hand",
                                              "player/leg_upper",  "player/leg_lower", "player/foot",
                                              "player/flashlight", "player/head_off"};

// Walks every attachment of every skin and looks up its sprite, not its own name. EXPECT lets the
// walk go on, so one run lists all the unknown sprites.
void ExpectOnlyPlayerSprites(const SkeletonData& data) {
    for (const auto& skin : data.skins)
        for (const auto& slot : skin.slots)
            for (const auto& [name, attachment] : slot)
                EXPECT_TRUE(kPlayerSprites.count(attachment.sprite))
                    << data.name << ": " << attachment.sprite;
}

int CountEvents(const AnimationData& a, const std::string& name) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : a.events) n += e.name == name;
    return n;
}

TEST(PlayerRig, HasEveryAnimationTheStatesPlay) {
    test::TestEngine e;
    auto data = SkeletonDataCache::Of(*e).Get("player");
    // On a failed load the last log line is printed as the likely reason.
    ASSERT_TRUE(data) << (e->log().Lines().empty() ? "" : e->log().Lines().back());
    for (const char* name : {"idle", "idle_light", "idle_pickup", "run_1", "run_light", "run_3", "get_hit",
                             "scare", "lie", "lie_gethit"}) {
        const AnimationData* a = data->FindAnimation(name);
        // ASSERT leaves the test here, so the run animations looked up again below can be
        // dereferenced without another check.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration, 0) << name;
    }
    // A footstep at each foot contact of every run.
    for (const char* name : {"run_1", "run_light", "run_3"})
        EXPECT_EQ(CountEvents(*data->FindAnimation(name), "step"), 2);
    ExpectOnlyPlayerSprites(*data);

    auto headoff = SkeletonDataCache::Of(*e).Get("player_headoff");
    ASSERT_TRUE(headoff);
    EXPECT_NE(headoff->FindAnimation("animation"), nullptr);
    ExpectOnlyPlayerSprites(*headoff);
}

TEST(PlayerRig, EveryShippedRigIsValid) {
    test::TestEngine e;
    RigFolderCheck check = CheckRigFolder(Files::Join(e->resourceFolder(), "rigs"));
    EXPECT_TRUE(check.errors.empty()) << FormatDataErrors(check.errors);
    // The player and headoff rigs make two. Without this check a folder with no rigs would pass
    // with no errors.
    EXPECT_GE(check.details.size(), 2u);
}

TEST(PlayerRig, LoopingAnimationsEndWhereTheyStart) {
    test::TestEngine e;
    auto data = SkeletonDataCache::Of(*e).Get("player");
    ASSERT_TRUE(data);
    // Two skeletons share the data but hold separate poses, one for each end of the animation.
    Skeleton first(data), last(data);
    for (const char* name : {"idle", "idle_light", "idle_pickup", "run_1", "run_light", "run_3"}) {
        const AnimationData& a = *data->FindAnimation(name);
        // Apply changes only what the animation keys, so without the reset the previous
        // animation's pose would leak into this one.
        first.SetToSetupPose();
        a.Apply(first, 0);
        first.UpdateWorldTransform();
        last.SetToSetupPose();
        a.Apply(last, a.duration);
        last.UpdateWorldTransform();
        // Bone origins are compared in world space, where a difference in any parent's rotation or
        // offset shows up too.
        for (std::size_t i = 0; i < first.bones().size(); ++i) {
            Vector2 p = first.bones()[i].world.Apply({0, 0}), q = last.bones()[i].world.Apply({0, 0});
            EXPECT_LT(Vector2::Distance(p, q), 1e-3f) << name << " bone " << first.bones()[i].data->name;
        }
    }
}

// Height of a foot's sole above the floor: the sneaker's heel and toe, 0.12 under its ankle bone.
float SoleHeight(const Skeleton& s, int ankle) {
    const Affine2& m = s.bones()[ankle].world;
    // The lower of heel and toe counts, since a tilted foot touches with one of them. A level foot
    // with its ankle at 0.12 gives a sole height of 0. The world transforms must be up to date.
    return std::min(m.Apply({-0.085f, -0.12f}).y, m.Apply({0.23f, -0.12f}).y);
}

TEST(PlayerRig, FootstepsSoundAsAFootLands) {
    test::TestEngine e;
    auto data = SkeletonDataCache::Of(*e).Get("player");
    ASSERT_TRUE(data);
    const int ankles[] = {data->FindBone("ankle_f"), data->FindBone("ankle_b")};
    Skeleton s(data);
    // Poses the one shared skeleton afresh on each call and returns the heights of the front and
    // back sole.
    auto soles = [&](const AnimationData& a, float t) {
        s.SetToSetupPose();
        // Wraps the time into the loop, so a moment before the start is taken from the end. With a
        // duration of 0.6, time -0.05 becomes 0.55.
        a.Apply(s, std::fmod(t + a.duration, a.duration));
        s.UpdateWorldTransform();
        return std::pair{SoleHeight(s, ankles[0]), SoleHeight(s, ankles[1])};
    };
    for (const char* name : {"run_1", "run_light", "run_3"}) {
        const AnimationData& a = *data->FindAnimation(name);
        for (const auto& event : a.events) {
            if (event.name != "step") continue;
            auto [front, back] = soles(a, event.time);
            auto [frontBefore, backBefore] = soles(a, event.time - 0.05f);
            // The foot on the floor now was in the air a moment ago.
            bool frontLands = front < 0.015f && frontBefore > front + 0.005f;
            // A sole at 0.01 that was at 0.03 counts as landing. One that was at 0.012 does not,
            // because it was already resting there.
            bool backLands = back < 0.015f && backBefore > back + 0.005f;
            EXPECT_TRUE(frontLands || backLands)
                << name << " step at " << event.time << ": soles at " << front << " and " << back
                << ", a moment before " << frontBefore << " and " << backBefore;
        }
    }
}

TEST(PlayerRig, NoJointSinksThroughTheFloor) {
    test::TestEngine e;
    struct Case {
        const char* rig;
        const char* animation;
        bool standing;  // then the lowest joint also stays close to the floor
    };
    const Case cases[] = {{"player", "idle", true},        {"player", "run_1", true},
                          {"player", "run_3", true},       {"player", "get_hit", true},
                          {"player", "scare", true},       {"player", "lie", false},
                          {"player", "lie_gethit", false}, {"player_headoff", "animation", false}};
    for (const Case& c : cases) {
        auto data = SkeletonDataCache::Of(*e).Get(c.rig);
        ASSERT_TRUE(data);
        const AnimationData& a = *data->FindAnimation(c.animation);
        Skeleton s(data);
        // 17 evenly spaced moments, with the first and last pose included.
        for (int step = 0; step <= 16; ++step) {
            float t = a.duration * step / 16;
            s.SetToSetupPose();
            a.Apply(s, t);
            s.UpdateWorldTransform();
            // Starts well above the 0.25 limit, so only a real joint can bring it under.
            float lowest = 10;
            for (const auto& b : s.bones()) lowest = std::min(lowest, b.world.Apply({0, 0}).y);
            EXPECT_GT(lowest, -0.05f) << c.rig << " " << c.animation << " at " << t;
            if (c.standing) {
                // Joints sit above the sole: the ankle of a level foot on the floor is at 0.12, so
                // the limit leaves room for that.
                EXPECT_LT(lowest, 0.25f) << c.rig << " " << c.animation << " at " << t;
            }
        }
    }
}

}  // namespace
}  // namespace sh
