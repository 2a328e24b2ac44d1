/*
 * Drives timed item motions frame by frame and checks small helpers for text, component lookup and
 * stored enum values. The motion tests hand a Host component to JumpTo or MoveTo, pass a callback
 * that records the end, and step the engine until it has run. They then compare the frame count
 * with the expected duration at 60 frames per second, and the final position, parent and scale
 * with exact values. The helper tests at the end need no motion, and those on text and enums need
 * no engine either.
 */
#include <climits>

#include "core/CoreFixture.h"
#include "core/Extension.h"
#include "core/GameCore.h"
#include "core/GameTypes.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace sh {
namespace {

class Host : public Component {};

// SetUp leaves one live Host in the scene, the component that every jump and move in these tests
// is started on.
class GameCoreTest : public test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        host = engine->scene().CreateGameObject("GamePlay")->AddComponent<Host>();
        Step();  // so the frame time is a real frame's
    }
    GameObject* Make(const char* name, Vector3 at, Transform* parent = nullptr) {
        GameObject* o = engine->scene().CreateGameObject(name, parent);
        // The position is set after parenting and in world space, so a scaled or moved parent does
        // not shift where the object starts.
        o->transform().SetPosition(at);
        return o;
    }
    // Frames until `done` turns true, or -1 after `limit` frames.
    int FramesUntil(const bool& done, int limit = 600) {
        // The flag is taken by reference, so a write by the callback inside Step is seen right
        // after it. Because the check follows the step, a motion that ends on the first frame
        // counts as 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done) return i;
        }
        return -1;
    }
    Host* host = nullptr;
};

TEST_F(GameCoreTest, JumpAtSpeedRatio125LastsPointFourSecondsWhateverTheDistance) {
    for (float dx : {0.5f, 3.f, -12.f}) {
        GameObject* item = Make("Key", {1, 2, 0});
        bool done = false;
        GameCore::JumpTo(
            *host, item->transform(), {1 + dx, -1}, [&] { done = true; }, 1.25f, 6, 0, true);
        int frames = FramesUntil(done);
        EXPECT_NEAR(frames / 60.f, 0.4f, 1e-4f) << "dx " << dx;
        EXPECT_EQ(item->transform().position(), Vector3(1 + dx, -1, 0));
    }
}

TEST_F(GameCoreTest, JumpRisesBeforeItFallsOntoTheTarget) {
    GameObject* parent = Make("Hand", {0, 0, 0});
    // The mirrored, doubled parent gives the item a world scale of (-2, 2, 1). After the jump it
    // is expected at (-1, 1, 1): the mirroring stays, the doubling goes.
    parent->transform().SetLocalScale({-2, 2, 1});
    GameObject* item = Make("Lockpick", {1, 1, 0}, &parent->transform());
    bool done = false;
    GameCore::JumpTo(
        *host, item->transform(), {-3, 1}, [&] { done = true; }, 1.25f, 6, 0, true);
    EXPECT_EQ(item->transform().parent(), nullptr) << "detached at the start";
    // The curve is back at its start height at t = 1, so t is the share of the jump done and not
    // seconds. The top is at t = 0.5, where 1 + 1.5 - 0.75 gives 1.75.
    float highest = item->transform().position().y;
    while (!done) {
        Step();
        highest = std::max(highest, item->transform().position().y);
    }
    // y(t) = s + 3t - 3t^2 at level ground peaks 0.75 above the start.
    EXPECT_NEAR(highest, 1.75f, 0.01f);
    EXPECT_EQ(item->transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(item->transform().eulerAngles().z, 0);
}

TEST_F(GameCoreTest, JumpWithoutDetachStaysUnderItsParentAndSpinningKeepsItsAngle) {
    GameObject* body = Make("Player", {0, 0, 0});
    GameObject* visual = Make("Visual", {0, 0, 0}, &body->transform());
    bool done = false;
    GameCore::JumpTo(
        *host, visual->transform(), {-0.1f, 0}, [&] { done = true; }, 1.25f, 6, 0, false);
    FramesUntil(done);
    EXPECT_EQ(visual->transform().parent(), &body->transform());

    // The second half swaps the arguments: no rise but a spin of 180 degrees per second. Over the
    // 0.4 s of the jump that makes 72 degrees, and the angle must remain after landing.
    GameObject* vase = Make("Vase", {0, 2, 0});
    done = false;
    GameCore::JumpTo(
        *host, vase->transform(), {0.5f, 0}, [&] { done = true; }, 1.25f, 0, 180, true);
    FramesUntil(done);
    EXPECT_NEAR(vase->transform().eulerAngles().z, 180 * 0.4f, 0.5f);
}

// Nothing to time the motion by: the object lands on the next frame and the jump ends normally.
TEST_F(GameCoreTest, JumpWithoutHorizontalDistanceOrSpeedLandsOnTheNextFrame) {
    struct Case {
        Vector2 target;
        float speedRatio;
    } cases[] = {{{2, 0}, 1.25f}, {{5, 0}, 0.f}};
    // The first case starts at x = 2 and aims at x = 2, so there is no horizontal distance. The
    // second has a distance but a ratio of 0. Both must still call back and place the object
    // exactly on the target.
    for (const Case& c : cases) {
        GameObject* item = Make("Coin", {2, 3, 0});
        bool done = false;
        GameCore::JumpTo(
            *host, item->transform(), c.target, [&] { done = true; }, c.speedRatio, 6, 0, true);
        EXPECT_EQ(FramesUntil(done), 1) << c.target.x << " at " << c.speedRatio;
        EXPECT_EQ(item->transform().position(), Vector3(c.target));
    }
    EXPECT_TRUE(engine->log().Contains("speedRatio must be above 0"));
}

TEST_F(GameCoreTest, MoveToFollowsAMovingAnchorAndEndsInIt) {
    GameObject* player = Make("Player", {0, 0, 0});
    GameObject* hand = Make("Hand", {0.5f, 1, 0}, &player->transform());
    GameObject* item = Make("Key", {-4, 0, 0});
    int finished = 0;
    GameCore::MoveTo(
        *host, item->transform(), hand->transform(), [&] { ++finished; }, 2);
    int frames = 0;
    while (finished == 0 && frames < 100) {
        // Moving the player before the step means the anchor has a new place in every frame, so a
        // move aimed at the hand's first position would miss it.
        player->transform().Translate({0.1f, 0, 0});  // the player walks on meanwhile
        Step();
        ++frames;
        // After the last frame the item is a child of the hand, so the chase check applies only
        // while the move is still running.
        if (finished == 0) {
            // Never further right than the anchor's current place: it chases, not predicts.
            EXPECT_LE(item->transform().position().x, hand->transform().position().x + 1e-4f);
        }
    }
    EXPECT_EQ(frames, 15) << "0.25 s at speed ratio 2";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(item->transform().parent(), &hand->transform());
    EXPECT_EQ(item->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(item->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(GameCoreTest, DestroyedObjectEndsTheHopQuietly) {
    GameObject* item = Make("Key", {0, 0, 0});
    bool done = false;
    GameCore::JumpTo(
        *host, item->transform(), {3, 0}, [&] { done = true; }, 1.25f, 6, 0, true);
    // Three of the jump's 24 frames pass before the item is destroyed. The 40 that follow go well
    // beyond its normal end, so a callback that was still pending would have run by then.
    Step(3);
    engine->scene().Destroy(item);
    Step(40);
    EXPECT_FALSE(done);
}

// The length counts digits without the minus sign, so -7 at length 3 becomes -007. Longer numbers
// are not cut, and a length of 0 or less adds nothing. INT_MIN is included because its positive
// value does not fit in an int.
TEST(TextHelpers, ConvertToStt) {
    struct Case {
        int number, length;
        const char* expected;
    } cases[] = {
        {7, 3, "007"},
        {0, 3, "000"},
        {-7, 3, "-007"},
        {1234, 3, "1234"},
        {5, 0, "5"},
        {42, -1, "42"},
        {INT_MIN, 3, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extension::ConvertToStt(c.number, c.length), c.expected) << c.number << ", " << c.length;
}

TEST(TextHelpers, RemoveCloneText) {
    EXPECT_EQ(GameCore::RemoveCloneText("Room_Library(Clone)"), "Room_Library");
    EXPECT_EQ(GameCore::RemoveCloneText("Door(Clone)(Clone)"), "Door");
    EXPECT_EQ(GameCore::RemoveCloneText("Plain"), "Plain");
}

class Marker : public Component {};

TEST_F(GameCoreTest, GetTInParentSearchesUpFromTheComponentItself) {
    GameObject* top = Make("Top", {0, 0, 0});
    Marker* onTop = top->AddComponent<Marker>();
    GameObject* mid = Make("Mid", {0, 0, 0}, &top->transform());
    GameObject* leaf = Make("Leaf", {0, 0, 0}, &mid->transform());
    Host* probe = leaf->AddComponent<Host>();
    // Mid has no Marker, so the search must pass over it and go on to Top. Once Leaf has one of
    // its own, that nearer one wins.
    EXPECT_EQ(Extension::GetTInParent<Marker>(probe), onTop);
    Marker* onLeaf = leaf->AddComponent<Marker>();
    EXPECT_EQ(Extension::GetTInParent<Marker>(probe), onLeaf);
    // A null start gives null, as does a search that reaches the top without a match. The cast
    // gives the null pointer the component type the call expects.
    EXPECT_EQ(Extension::GetTInParent<Marker>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(Extension::GetTInParent<Marker>(host), nullptr);
}

TEST(SharedEnums, NamesAndStoredValuesRoundTrip) {
    // Stored values: these numbers are in saved files and must never move.
    EXPECT_EQ(static_cast<int>(EPickable::Null), 6);
    EXPECT_EQ(static_cast<int>(EPickable::Flash_Light), 10);
    EXPECT_EQ(static_cast<int>(EMonster::RoomMonster_Figure), 8);
    EXPECT_EQ(static_cast<int>(EMonster::BoneFire), 13);
    EXPECT_EQ(static_cast<int>(EMonsterState::chase), 2);
    EXPECT_EQ(static_cast<int>(EInteract::Reward), 2);
    // The loops cover values 0 to 10 and 0 to 13. A new enum value needs a higher bound here, or
    // its name goes unchecked.
    for (int i = 0; i <= 10; ++i) {
        auto v = static_cast<EPickable>(i);
        EXPECT_EQ(EnumFromName<EPickable>(NameOf(v)), v) << i;
    }
    for (int i = 0; i <= 13; ++i) {
        auto v = static_cast<EMonster>(i);
        EXPECT_EQ(EnumFromName<EMonster>(NameOf(v)), v) << i;
    }
    EXPECT_EQ(NameOf(EMonster::RoomMonster_Creech), "RoomMonster_Creech");
    EXPECT_EQ(EnumFromName<EMonsterState>("idle"), EMonsterState::idle);
    EXPECT_EQ(EnumFromName<EInteract>("Goto"), EInteract::Goto);
    EXPECT_EQ(EnumFromName<EPickable>("key"), std::nullopt) << "names are case-sensitive";
    // 11 is the first number past the pickables, and a value without a name gives an empty text.
    // Adding a pickable with that number makes this line fail.
    EXPECT_EQ(NameOf(static_cast<EPickable>(11)), "");
}

}  // namespace
}  // namespace sh
