/*
 * Checks how a piece of furniture relates to the player: from how far it is noticed, how its depth
 * in the room changes size and distance, and from which side it can be used. The last test covers
 * the prompt that pieces share, where the latest piece to open it becomes its owner. Each piece is
 * placed and scaled by the fixture before the player is moved and the result read.
 */
#include <gtest/gtest.h>

#include "rooms/Furniture.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/RunFixture.h"

namespace sh::test {
namespace {

// A piece on its own object with a visual child, placed in room 0 (at x 0, floor front edge at y -5.4).
class FurnitureTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        MakeGame(1, 4, 0);
        room = gp->GetRoom(0);
    }
    // The position is set before AutoScale because the scale depends on depth: 1 at the floor's
    // front edge and smaller further back.
    Furniture* Piece(Vector2 at, const std::string& name = "Piece") {
        GameObject* o = eng->scene().CreateGameObject(name, &room->transform());
        eng->scene().CreateGameObject("Graphics", &o->transform());
        o->transform().SetPosition({at.x, at.y, 0});
        auto* f = o->AddComponent<Furniture>();
        f->AutoScale(*room);
        return f;
    }
    Room* room = nullptr;
};

// Vertical distance counts 1.8 times, and 1.5 times more when the piece lies below the player: 1 x
// 1.8 x 1.5 = 2.7 is out of range, while 1 x 1.8 the other way is within it. The limit lies
// between 2.3 and 2.5.
TEST_F(FurnitureTest, NoticeDistanceWeighsDepth) {
    struct Case {
        const char* what;
        Vector2 piece, player;
        float distance;  // -1: out of range
    } cases[] = {
        {"2.3 to the right", {2.3f, -5.4f}, {0, -5.4f}, 2.3f},
        {"2.5 to the right", {2.5f, -5.4f}, {0, -5.4f}, -1},
        {"1 below counts 1.8 x 1.5", {0, -5.4f}, {0, -4.4f}, -1},
        {"1 above counts 1.8", {0, -5.4f}, {0, -6.4f}, 1.8f},
    };
    for (const auto& c : cases) {
        Furniture* f = Piece(c.piece);
        // At ratio 1 depth does not alter the distances in the table.
        ASSERT_FLOAT_EQ(f->ratio(), 1.f);
        player->SetPos(c.player);
        EXPECT_NEAR(f->GetDistanceFromPlayer(), c.distance, 1e-5) << c.what;
        EXPECT_EQ(f->OutRange(), c.distance < 0) << c.what;
    }
}

// The piece stands 3.3 behind the front edge, which gives a ratio of about 0.756. Dividing by it
// raises the weighted distance from 0.9 to about 1.19.
TEST_F(FurnitureTest, DeeperPiecesCountVerticalDistanceMore) {
    Furniture* f = Piece({0, -2.1f});
    player->SetPos({0, -2.6f});
    // 0.5 below the player at ratio 1 - 3.3 / 13.5.
    EXPECT_NEAR(f->GetDistanceFromPlayer(), 0.5 * 1.8 / (1 - 3.3 / 13.5), 1e-4);
    EXPECT_NEAR(f->GraphicsTransform().localScale().x, 1 - 3.3 / 13.5, 1e-5);
}

// A nonzero component asks the reference point to lie strictly on that side of the visual, so
// equal coordinates fail; a zero component is not checked. With (1, 1) both axes must pass: x 0
// does, x 1 does not.
TEST_F(FurnitureTest, SideCheck) {
    // The player stands at (0, -4) with a 0.8 x 0.5 box: its reference point is (0.4, -3.75).
    struct Case {
        InteractSide side;
        Vector2 visual;
        bool pass;
    } cases[] = {
        {{0, 0}, {5, 5}, true},       {{1, 0}, {0.39f, -4}, true},  {{1, 0}, {0.4f, -4}, false},
        {{1, 0}, {1, -4}, false},     {{-1, 0}, {0.41f, -4}, true}, {{-1, 0}, {0.4f, -4}, false},
        {{0, 1}, {0, -3.8f}, true},   {{0, 1}, {0, -3.75f}, false}, {{0, -1}, {0, -3.7f}, true},
        {{0, -1}, {0, -3.8f}, false}, {{1, 1}, {0, -3.8f}, true},   {{1, 1}, {1, -3.8f}, false},
    };
    player->SetPos({0, -4});
    for (const auto& c : cases) {
        Furniture* f = Piece({0, -4});
        f->furnitureDef.interactSide = c.side;
        // Just the visual moves while the piece stays at (0, -4), which shows that the side is
        // judged from the visual.
        f->GraphicsTransform().SetPosition({c.visual.x, c.visual.y, 0});
        EXPECT_EQ(f->CheckSide(*player), c.pass) << "side (" << c.side.x << ", " << c.side.y << ") visual ("
                                                 << c.visual.x << ", " << c.visual.y << ")";
    }
}

TEST_F(FurnitureTest, OnlyThePromptsOwnerClosesIt) {
    GameObject* root = eng->scene().CreateGameObject("Prompt");
    auto make = [&](const char* n) {
        GameObject* o = eng->scene().CreateGameObject(n, &root->transform());
        return Ref<GameObject>(o);
    };
    Ref<GameObject> marker = make("Marker"), interact = make("Interact"), jump = make("Jump"),
                    reward = make("Reward");
    auto* prompt = root->AddComponent<NotifiItemManager>();
    prompt->notifiObj = marker;
    prompt->interactBtn = interact;
    prompt->jumpInBtn = jump;
    prompt->rewardBtn = reward;
    // Runs after the references are set, since it hides the buttons they point to.
    prompt->Awake();
    EXPECT_FALSE(interact->activeSelf());

    Furniture* a = Piece({1, -4}, "A");
    Furniture* b = Piece({2, -4}, "B");
    // A Goto piece shows the jump button, whereas A keeps its default type and shows the interact
    // button.
    b->furnitureDef.interactType = EInteract::Goto;
    prompt->Open(*a, {1, -3});
    EXPECT_TRUE(interact->activeSelf());
    prompt->Open(*b, {2, -3});  // taken over without a close
    EXPECT_EQ(prompt->currentNotifiItem.get(), b);
    EXPECT_FALSE(interact->activeSelf());
    EXPECT_TRUE(jump->activeSelf());
    prompt->Close(*a);  // late close from the old owner
    EXPECT_TRUE(prompt->markerShown());
    EXPECT_TRUE(jump->activeSelf());
    // The marker stays where B put it, so A's late close has changed nothing.
    EXPECT_EQ(marker->transform().position(), (Vector3{2, -3, 0}));
    prompt->Close(*b);
    EXPECT_FALSE(prompt->markerShown());
    EXPECT_FALSE(jump->activeSelf());
    EXPECT_EQ(prompt->currentNotifiItem.get(), nullptr);

    prompt->Open(*a, {1, -3});
    prompt->Close();  // whoever owns it; the owner is kept
    EXPECT_FALSE(prompt->markerShown());
    EXPECT_FALSE(interact->activeSelf());
    EXPECT_EQ(prompt->currentNotifiItem.get(), a);
}

}  // namespace
}  // namespace sh::test
