#pragma once
// What the hazard tests share: the shipped game played from its home screen, and a body of some other
// monster that stays where it is put (the hazards must tell it from the player's).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

class HazardFixture : public ::testing::Test {
protected:
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.PressPlay();
    }
    void Replay() {
        game.Restart();
        Play();
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom; }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60))); }
    GameObject* MonsterBody(Vector2 at) {
        GameObject* o = game->scene().CreateGameObject("OtherMonster", &room().transform());
        o->layer = game->GetSystem<PhysicsWorld>()->NameToLayer("Monster");
        o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.5f};
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }

    GameHarness game{3};
};

}  // namespace sh::test
