#pragma once
// Monsters put in a room by hand, for the tests that watch one kind: a kind the level data places in its
// rooms found in the first room of the run holding one (building the groups up to it as walking there
// would), with the player standing mid-floor there; and a body of some other monster, put where a test
// wants it.
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/PlayingGame.h"

namespace sh::test {

template <class Kind>
Kind* PlacedIn(Room& room) {
    for (const auto& m : room.monsters())
        if (auto* k = dynamic_cast<Kind*>(m.get())) return k;
    return nullptr;
}

// Null when no room from `from` to `to` holds one.
template <class Kind>
Kind* StartBy(KeyDriver& drive, int from, int to) {
    for (int r = from; r <= to; ++r)
        if (Room* room = BuildUpTo(drive.gp(), r); room && PlacedIn<Kind>(*room)) {
            drive.StartIn(r);
            return PlacedIn<Kind>(*drive.player().currentRoom());
        }
    return nullptr;
}

// The body of some other monster that stays where it is put, standing at `at` in `room`: what the
// hazards and the sleeping kinds must tell from the player's.
inline GameObject* MonsterBody(GameHarness& game, Room& room, Vector2 at, Vector2 size = {0.8f, 0.5f}) {
    GameObject* body = game->scene().CreateGameObject("OtherMonster", &room.transform());
    body->layer = game->GetSystem<PhysicsWorld>()->NameToLayer("Monster");
    body->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->AddComponent<BoxCollider2D>()->size = size;
    body->transform().SetPosition({at.x, at.y, 0});
    return body;
}

// Something other than the player walking into a trigger area at `at`: a loose body slid across the floor.
inline void SlideABodyInto(GameHarness& game, Room& room, Vector2 at) {
    GameObject* body = MonsterBody(game, room, {at.x + 3, at.y}, {0.3f, 0.3f});
    game.Frames(3);
    body->transform().SetPosition({at.x, at.y, 0});
    game.Frames(3);
}

// The shipped game played by key, for the tests that walk the player up to a placed monster as a player at
// a keyboard does.
class PlacedMonsterTest : public PlayingGameTest {
protected:
    PlacedMonsterTest() : PlayingGameTest(3, PlayBy::Key) {}
    // The floor line `depth` below the player's room's middle.
    float FloorY(float depth) { return room().transform().position().y - depth; }

    KeyDriver drive{game};
};

}  // namespace sh::test
