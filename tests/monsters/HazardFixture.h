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
#include "support/PlayingGame.h"

namespace sh::test {

class HazardFixture : public PlayingGameTest {
protected:
    GameObject* MonsterBody(Vector2 at) {
        GameObject* o = game->scene().CreateGameObject("OtherMonster", &room().transform());
        o->layer = game->GetSystem<PhysicsWorld>()->NameToLayer("Monster");
        o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.5f};
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }
};

}  // namespace sh::test
