#pragma once
// Drives the player of a GameHarness game by keys only, as a player at a keyboard does; looks at the scene
// only to know where things are.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "player/Player.h"
#include "rooms/Door.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

struct KeyDriver {
    GameHarness& game;
    bool right = false, left = false, up = false, down = false;

    GamePlay& gp() const { return *GamePlay::instance(*game); }
    Player& player() const { return *gp().player; }

    void Set(bool& held, bool want, SDL_Scancode key) {
        if (held == want) return;
        held = want;
        if (want)
            game.KeyDown(key);
        else
            game.KeyUp(key);
    }
    void Keys(bool r, bool l, bool u, bool d) {
        Set(right, r, SDL_SCANCODE_D);
        Set(left, l, SDL_SCANCODE_A);
        Set(up, u, SDL_SCANCODE_W);
        Set(down, d, SDL_SCANCODE_S);
    }
    void Release() {
        Keys(false, false, false, false);
        game.Frames(2);
    }
    // Walks toward `target` until within reach; false after `seconds` of trying.
    bool WalkTo(Vector2 target, float reach = 0.2f, float seconds = 12) {
        for (int f = 0; f < seconds * 60; ++f) {
            const Vector2 d = target - player().position();
            if (std::abs(d.x) <= reach && std::abs(d.y) <= reach) {
                Release();
                return true;
            }
            Keys(d.x > reach, d.x<-reach, d.y> reach, d.y < -reach);
            game.Frames(1);
        }
        Release();
        ADD_FAILURE() << "stopped at " << player().position().x << ", " << player().position().y
                      << " short of " << target.x << ", " << target.y;
        return false;
    }
    // Holds keys until `done`; false after `seconds`.
    bool HoldUntil(bool r, bool l, bool u, bool d, const std::function<bool()>& done, float seconds = 12) {
        Keys(r, l, u, d);
        for (int f = 0; f < seconds * 60 && !done(); ++f) game.Frames(1);
        Release();
        return done();
    }
    void Press(SDL_Scancode key) {
        game.KeyDown(key);
        game.Frames(1);
        game.KeyUp(key);
        game.Frames(1);
    }
    bool Settled() const { return !player().goingThroughDoor() && player().currentRoom(); }
    // The debug start: the run moves on to room `id` by its own calls, as its doors would, and the player
    // stands in the middle of that room's floor. For cases deep in the run, past doors other tests walk.
    void StartIn(int id) {
        while (gp().currentRoomId() < id) {
            gp().CheckNextRoomSpawned(gp().currentRoomId());
            gp().GoToNextRoom();
        }
        const Vector3 o = gp().GetRoom(id)->transform().position();
        player().SetPos({o.x, o.y - 3.75f});
        game.Frames(3);
    }
    // Walks right through the open doors of the run until a room whose exit door is locked; its id, or -1
    // when none is reached in time.
    int WalkToTheFirstLockedDoor(float seconds = 40) {
        auto atLockedDoorRoom = [&] {
            Room* r = player().currentRoom().get();
            return Settled() && r && !r->isTrapRoom() && r->exitDoor && r->exitDoor->locked();
        };
        if (!HoldUntil(true, false, false, false, atLockedDoorRoom, seconds)) return -1;
        return gp().currentRoomId();
    }
    void Wait(float seconds) { game.Frames(static_cast<int>(seconds * 60)); }
};

// The table of the room with an item of this kind in one of its drawers.
inline Table* TableHolding(Room& room, EPickable kind) {
    for (Table* t : room.gameObject().GetComponentsInChildren<Table>())
        for (auto& p : t->pullers)
            if (p && p->item() && p->item()->itemType == kind) return t;
    return nullptr;
}

}  // namespace sh::test
