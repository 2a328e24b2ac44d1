// Every door of every shipped room walked by keys, what is drawn in front of what, and the last door.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameStatus.h"
#include "core/PlayerHands.h"
#include "core/SaveLoadSystem.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "platform/PathAgent.h"
#include "platform/PrefabLibrary.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SortingGroup.h"
#include "platform/SpriteRenderer.h"
#include "platform/WorldText.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/BackwardDoor.h"
#include "rooms/BookCase.h"
#include "rooms/Door.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

// The floor's depths a player walks at: its front edge, its middle and as far back as it goes.
struct Depth {
    const char* name;
    float y;  // room-local
};
constexpr Depth kDepths[] = {{"front", -5.3f}, {"middle", -3.75f}, {"back", -2.1f}};

template <class T>
std::vector<GameObject*> PiecesOf(Room& r) {
    std::vector<GameObject*> out;
    for (T* c : r.gameObject().GetComponentsInChildren<T>()) out.push_back(&c->gameObject());
    return out;
}

std::function<std::vector<GameObject*>(Room&)> NamedPieces(std::string prefix) {
    return [prefix](Room& r) {
        std::vector<GameObject*> out;
        for (auto& c : r.gameObject().children())
            if (c->name.rfind(prefix, 0) == 0) out.push_back(c.get());
        return out;
    };
}

class RoomsScenario : public ::testing::Test {
protected:
    explicit RoomsScenario(std::uint64_t seed = 3) : game(seed) {}

    void SetUp() override {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.Tap({480, 370});                          // play
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
        ASSERT_FALSE(player().inputFrozen());
    }

    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room(int id) { return *gp().GetRoom(id); }
    std::string Name(const Room& r) const { return r.gameObject().name; }

    // The debug start: room `id` becomes current and the player stands at `at` (room-local) in it.
    void StandIn(int id, Vector2 at) {
        while (gp().currentRoomId() < id) {
            gp().CheckNextRoomSpawned(gp().currentRoomId());
            gp().GoToNextRoom();
        }
        while (gp().currentRoomId() > id) gp().GoToPrevRoom(false);
        StandIn(room(id), at);
    }
    // Makes room `id` current (building its group when needed), the player in the middle of its floor.
    Room& Enter(int id) {
        StandIn(id, {0, -3.75f});
        return room(id);
    }
    void StandIn(Room& r, Vector2 at) {
        const Vector3 o = r.transform().position();
        player().SetPos({o.x + at.x, o.y + at.y});
        game.Frames(3);
    }
    Vector2 Local(const Room& r, Vector2 world) const {
        const Vector3 o = r.transform().position();
        return {world.x - o.x, world.y - o.y};
    }
    bool Settled() { return !player().goingThroughDoor() && player().currentRoom(); }

    void Keys(bool right, bool left, bool up) {
        auto set = [&](bool want, SDL_Scancode k) { want ? game.KeyDown(k) : game.KeyUp(k); };
        set(right, SDL_SCANCODE_D);
        set(left, SDL_SCANCODE_A);
        set(up, SDL_SCANCODE_W);
    }
    // Holds the keys until `done` or `seconds` run out; lets go either way.
    bool HoldUntil(bool right, bool left, bool up, const std::function<bool()>& done, float seconds = 10) {
        Keys(right, left, up);
        for (int f = 0; f < seconds * 60 && !done(); ++f) game.Frames(1);
        Keys(false, false, false);
        game.Frames(2);
        return done();
    }
    void Hold(bool right, bool left, bool up, float seconds) {
        HoldUntil(
            right, left, up, [] { return false; }, seconds);
    }
    // The lit sprites and rigs under `root`.
    static std::vector<const WorldDrawable*> LitDrawables(GameObject& root) {
        std::vector<const WorldDrawable*> mine;
        for (SpriteRenderer* s : root.GetComponentsInChildren<SpriteRenderer>())
            if (s->lit) mine.push_back(s);
        for (SkeletonAnimation* s : root.GetComponentsInChildren<SkeletonAnimation>())
            if (s->lit) mine.push_back(s);
        return mine;
    }
    // Where `mine` came in the last frame's drawing order, first to last.
    std::vector<int> DrawnAt(const std::vector<const WorldDrawable*>& mine) {
        std::vector<int> at;
        const auto order = game->GetSystem<Renderer>()->LastDrawOrder();
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            if (std::find(mine.begin(), mine.end(), order[i]) != mine.end()) at.push_back(i);
        return at;
    }
    bool HintShows(Door& d) {
        auto* hint = dynamic_cast<PlayText*>(d.tutText.get());
        return hint && hint->gameObject().activeInHierarchy() && hint->worldText &&
               !hint->worldText->text.empty();
    }

    GameHarness game;
};

TEST_F(RoomsScenario, EveryExitDoorWalksByKeysFromTheFrontMiddleAndBack) {
    // A template's doors are the same wherever the run places it, so each template's exit door is walked in
    // the first room that has it (the run holds 101 rooms of 44 templates).
    const int last = gp().totalRooms() - 1;
    std::set<std::string> templates;
    for (int id = 0; id < last; ++id) {
        Room& r = Enter(id);
        Door& door = *r.exitDoor;
        const std::string where = Name(r);
        if (!templates.insert(where).second) continue;
        r.KillRoomMonsters();  // a stare or a blow on the way is not what this walk is about
        const float startX = Local(r, door.frontAnchor()).x - 2;
        if (door.locked() && door.def.isWoodDoor) {
            // Without a key a push at any depth types the hint and leaves the player in the room.
            for (const Depth& d : kDepths) {
                StandIn(id, {startX, d.y});
                Hold(true, false, false, 1.6f);
                EXPECT_TRUE(HintShows(door)) << where << " " << d.name;
                EXPECT_EQ(gp().currentRoomId(), id) << where << " " << d.name;
                EXPECT_TRUE(door.locked());
            }
            GameObject* key = gp().GetPickableItem(EPickable::Key);
            ASSERT_NE(key, nullptr);
            ASSERT_TRUE(player().PickItem(*key->GetComponent<PickableItem>()));
        } else if (door.locked()) {
            r.UnlockDoor();  // the room's own lock, solved
            game.Frames(70);
        }
        for (const Depth& d : kDepths) {
            StandIn(id, {startX, d.y});
            EXPECT_TRUE(
                HoldUntil(true, false, false, [&] { return gp().currentRoomId() == id + 1 && Settled(); }))
                << where << ": no way through the exit door from the " << d.name;
            EXPECT_EQ(player().HeldKind(), EPickable::Null) << "the key is used up";
        }
    }
    templates.insert(Name(Enter(last)));  // built once the room before it is entered
    EXPECT_EQ(templates.size(), 44u) << "every main room template is in the run";
}

TEST_F(RoomsScenario, EveryBackwardDoorWalksByKeysFromTheFrontMiddleAndBack) {
    std::set<std::string> walked;  // once per template, as for the exit doors
    for (int id = 1; id < gp().totalRooms(); ++id) {
        Room& r = Enter(id);
        if (!walked.insert(Name(r)).second) continue;
        for (const Depth& d : kDepths) {
            StandIn(id, {Local(r, r.backwardDoor->frontAnchor()).x + 2, d.y});
            EXPECT_TRUE(
                HoldUntil(false, true, false, [&] { return gp().currentRoomId() == id - 1 && Settled(); }))
                << Name(r) << ": no way back from the " << d.name;
        }
    }
}

TEST_F(RoomsScenario, TrapDoorsTakeAPushIntoTheWallNotAWalkPast) {
    int trapDoors = 0;
    std::set<std::string> trapRooms;
    for (int id = 0; id < gp().totalRooms(); ++id) {
        for (TrapDoor* trap : Enter(id).gameObject().GetComponentsInChildren<TrapDoor>()) {
            ++trapDoors;
            const std::string where = Name(room(id));
            const float x = Local(room(id), trap->frontPos()).x;
            // Along the back of the floor, past the door: no fall into the cellar.
            StandIn(id, {x - 2, kDepths[2].y});
            EXPECT_TRUE(HoldUntil(
                true, false, false, [&] { return Local(room(id), player().position()).x > x + 1.2f; }, 3))
                << where;
            EXPECT_FALSE(player().currentRoom()->isTrapRoom()) << where << ": walked past into the trap room";
            EXPECT_FALSE(player().goingThroughDoor());
            for (const Depth& in : kDepths) {
                StandIn(id, {x, in.y});
                ASSERT_TRUE(HoldUntil(false, false, true,
                                      [&] { return player().currentRoom()->isTrapRoom() && Settled(); }))
                    << where << ": no way into the trap door from the " << in.name;
                Room& cellar = *player().currentRoom();
                trapRooms.insert(Name(cellar));
                // Out again by the trap room's own door, from a different depth each time.
                const Depth& out = kDepths[(&in - kDepths + 1) % 3];
                StandIn(cellar, {Local(cellar, cellar.backwardDoor->frontAnchor()).x + 2, out.y});
                EXPECT_TRUE(HoldUntil(false, true, false,
                                      [&] { return player().currentRoom().get() == &room(id) && Settled(); }))
                    << Name(cellar) << ": no way out from the " << out.name;
            }
        }
    }
    EXPECT_EQ(trapDoors, 10);
    EXPECT_EQ(trapRooms.size(), 10u) << "every trap room template was walked";
}

// What a player sees: the player standing in front of a piece is drawn after every lit part of it, and
// behind a piece standing nearer the front it is drawn before.
TEST_F(RoomsScenario, PlayerInFrontOfFurnitureIsDrawnOverAllOfItsParts) {
    auto indices = [&](GameObject& root) { return DrawnAt(LitDrawables(root)); };
    struct Kind {
        const char* name;
        std::function<std::vector<GameObject*>(Room&)> pieces;
    };
    const Kind kinds[] = {{"table", PiecesOf<Table>},
                          {"bookcase", PiecesOf<BookCase>},
                          {"cabinet", NamedPieces("Cabinet")},
                          {"exit door", PiecesOf<Door>},
                          {"back door", PiecesOf<BackwardDoor>},
                          {"trap door", PiecesOf<TrapDoor>}};
    int checked = 0;
    for (int id = 1; id < gp().totalRooms(); ++id) {
        Room& r = Enter(id);
        for (const Kind& kind : kinds) {
            for (GameObject* piece : kind.pieces(r)) {
                const Vector2 at = Local(r, piece->transform().position().xy());
                for (const Depth& d : kDepths) {
                    if (d.y > at.y + 0.4f) continue;  // the piece stands nearer the front than that
                    StandIn(id, {at.x, std::min(d.y, at.y - 0.05f)});
                    const auto theirs = indices(*piece);
                    const auto mine = indices(player().gameObject());
                    ASSERT_FALSE(theirs.empty()) << kind.name;
                    ASSERT_FALSE(mine.empty());
                    EXPECT_GT(mine.front(), theirs.back())
                        << Name(r) << " " << piece->name << ": drawn over the player at the " << d.name;
                    ++checked;
                }
                if (at.y < -3.f) {  // a piece standing out on the floor: behind it, the player is hidden
                    StandIn(id, {at.x, at.y + 0.5f});
                    EXPECT_LT(indices(player().gameObject()).back(), indices(*piece).front())
                        << Name(r) << " " << piece->name << " with the player behind it";
                }
            }
        }
    }
    EXPECT_GT(checked, 40);
    // However far back the player walks, its feet stay in front of the furniture along the wall.
    StandIn(1, {0, -3});
    Hold(false, false, true, 2);
    EXPECT_LT(Local(room(1), player().position()).y, -2.25f);
}

// A monster and the player are ordered by where their feet stand in depth, as furniture is: one standing
// farther back is covered by the player, one nearer the front covers him, and its glowing eyes (unlit, so
// the dark does not swallow them) go with it, never showing through him from behind. Marks a kind lays
// on the floor (the watching eyes' stare) stay under both wherever they stand.
TEST_F(RoomsScenario, MonstersAndThePlayerAreDrawnByTheDepthOfTheirFeet) {
    Room& r = Enter(1);
    const Vector2 feet = player().position();
    int kinds = 0, withEyes = 0;
    for (const std::string& name : game->prefabs().Names()) {
        if (name.rfind("monsters/", 0) != 0) continue;
        SCOPED_TRACE(name);
        GameObject* made = game->scene().Instantiate(game->prefabs().Get(name), &r.transform());
        ASSERT_NE(made, nullptr);
        // Only its looks: what it does would move, hide or strike.
        for (Monster* m : made->GetComponentsInChildren<Monster>(true)) m->SetEnabled(false);
        for (MonsterStateMachine* m : made->GetComponentsInChildren<MonsterStateMachine>(true))
            m->SetEnabled(false);
        for (PathAgent* a : made->GetComponentsInChildren<PathAgent>(true)) a->SetEnabled(false);
        std::vector<const WorldDrawable*> body, floorMarks;
        for (const WorldDrawable* d : LitDrawables(*made)) {
            const auto* c = dynamic_cast<const Component*>(d);
            c->gameObject().SetActive(true);
            const SortingGroup* g = c->gameObject().GetComponentInParent<SortingGroup>();
            (g && &g->gameObject() != made ? floorMarks : body).push_back(d);
        }
        // The eyes, shown as when it is awake.
        std::vector<const WorldDrawable*> eyes;
        for (SpriteRenderer* s : made->GetComponentsInChildren<SpriteRenderer>(true)) {
            if (s->lit) continue;
            for (Transform* t = &s->transform(); t && t != &made->transform(); t = t->parent())
                t->gameObject().SetActive(true);
            if (s->gameObject().GetComponentInParent<SortingGroup>() == made->GetComponent<SortingGroup>())
                eyes.push_back(s);
        }
        ASSERT_FALSE(body.empty());
        if (!eyes.empty()) ++withEyes;
        for (float dy : {0.4f, -0.4f}) {
            made->transform().SetPosition({feet.x + 0.3f, feet.y + dy, 0});
            game.Frames(1);
            const auto mine = DrawnAt(LitDrawables(player().gameObject()));
            const auto theirs = DrawnAt(body);
            ASSERT_FALSE(mine.empty());
            ASSERT_FALSE(theirs.empty());
            if (dy > 0)
                EXPECT_LT(theirs.back(), mine.front()) << "standing behind the player, it is drawn over him";
            else
                EXPECT_GT(theirs.front(), mine.back())
                    << "standing in front of the player, he is drawn over it";
            EXPECT_EQ(DrawnAt(eyes).size(), eyes.size()) << "every eye is in the frame";
            for (int at : DrawnAt(eyes)) {
                if (dy > 0)
                    EXPECT_LT(at, mine.front()) << "its eyes, standing behind the player, show through him";
                else
                    EXPECT_GT(at, mine.back())
                        << "its eyes, standing in front of the player, are covered by him";
            }
            for (int at : DrawnAt(floorMarks))
                EXPECT_LT(at, mine.front()) << "its mark on the floor covers him";
        }
        game->scene().Destroy(made);
        game.Frames(1);
        ++kinds;
    }
    EXPECT_GE(kinds, 12);
    EXPECT_GE(withEyes, 10);
}

// During a door walk the player vanishes into the doorway: once past the door's foot, every lit part of
// the door is drawn over it, legs included.
TEST_F(RoomsScenario, TheDoorHidesThePlayerWalkingThroughIt) {
    Room& r = room(0);
    Door& door = *r.exitDoor;
    door.Unlock();
    StandIn(0, {Local(r, door.frontAnchor()).x - 2, -3.5f});
    const float doorY = door.transform().position().y;
    ASSERT_TRUE(HoldUntil(
        true, false, false, [&] { return player().position().y > doorY + 0.1f; }, 6));
    ASSERT_TRUE(player().goingThroughDoor());
    Renderer& renderer = *game->GetSystem<Renderer>();
    game.Frames(1);
    const auto order = renderer.LastDrawOrder();
    auto lastOf = [&](const WorldDrawable* d) {
        return std::find(order.rbegin(), order.rend(), d) - order.rbegin();
    };
    const WorldDrawable* body = player().gameObject().GetComponentInChildren<SkeletonAnimation>();
    for (SpriteRenderer* s : door.gameObject().GetComponentsInChildren<SpriteRenderer>())
        if (s->lit) {
            EXPECT_LT(lastOf(s), lastOf(body)) << s->gameObject().name << " under the walking player";
        }
}

// The run ends in the exit hall, whose door is wooden. (The hall stands no trap door, so a plate beside one
// is not met in the shipped run any more.)
bool EndsInAWoodenHall(GamePlay& gp) {
    while (gp.currentRoomId() < gp.totalRooms() - 1) {
        gp.CheckNextRoomSpawned(gp.currentRoomId());
        gp.GoToNextRoom();
    }
    const Room* last = gp.GetRoom(gp.totalRooms() - 1);
    return last && last->exitDoor && last->exitDoor->def.isWoodDoor;
}

class FinalRoomScenario : public RoomsScenario {
protected:
    FinalRoomScenario()
        : RoomsScenario(FirstSeedWhere(EndsInAWoodenHall, "the run ends in a wooden-door hall")) {}
};

TEST_F(FinalRoomScenario, WoodenFinalDoorOpensWithoutAKeyAndItsPlateSaysExit) {
    const int last = gp().totalRooms() - 1;
    Room& r = Enter(last);
    Door& door = *r.exitDoor;
    ASSERT_TRUE(door.def.isWoodDoor) << Name(r);
    ASSERT_NE(door.roomText.get(), nullptr);
    EXPECT_EQ(door.roomText->text, "Exit");
    // Keys in hand stay there: the way out asks for none.
    GameObject* key = gp().GetPickableItem(EPickable::Key);
    ASSERT_TRUE(player().PickItem(*key->GetComponent<PickableItem>()));
    game.Frames(30);
    // At the door the use button does nothing with the key: the last door offers no prompt.
    StandIn(r, {r.limitX(-4.5f).second - r.transform().position().x, -4.5f});
    EXPECT_NE(player().currentFurniture().get(), &door);
    game.KeyDown(SDL_SCANCODE_E);
    game.Frames(2);
    game.KeyUp(SDL_SCANCODE_E);
    game.Frames(30);
    EXPECT_EQ(player().HeldKind(), EPickable::Key);
    StandIn(r, {Local(r, door.frontAnchor()).x - 2.5f, -4.5f});
    // Out through the door, the play ends: the player's machine stops and the run's save is gone.
    EXPECT_TRUE(HoldUntil(true, false, false, [&] { return !player().stateMachine->currentState(); }))
        << "the final door did not let the player out";
    EXPECT_FALSE(SaveLoadSystem::Load<GameStatus>(*game, GamePlay::kStatusKey).record);
    EXPECT_FALSE(HintShows(door));
    EXPECT_EQ(player().HeldKind(), EPickable::Key);
}

}  // namespace
}  // namespace sh::test
