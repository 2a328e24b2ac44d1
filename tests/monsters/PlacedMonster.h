#pragma once
// For the kinds the level data places in their rooms: the first room of the run holding one (building the
// groups up to it as walking there would), and the player standing mid-floor there.
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"

namespace sh::test {

template <class Kind>
Kind* PlacedIn(Room& room) {
    for (const auto& m : room.allMonsters)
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

// Something other than the player walking into a trigger area at `at`: a loose body slid across the floor.
inline void SlideABodyInto(GameHarness& game, Room& room, Vector2 at) {
    GameObject* body = game->scene().CreateGameObject("LooseBody", &room.transform());
    body->layer = game->GetSystem<PhysicsWorld>()->NameToLayer("Monster");
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
    body->transform().SetPosition({at.x + 3, at.y, 0});
    game.Frames(3);
    body->transform().SetPosition({at.x, at.y, 0});
    game.Frames(3);
}

}  // namespace sh::test
