#pragma once
// What a monster asks of the run it lives in: the player, the floor's depth ratio, the main room at an x,
// the game data. Kept in one place so the monsters reach the run through these few questions only.
namespace sh {

class Engine;
class Player;
class Room;
struct GameData;

namespace monster_world {
Player* ThePlayer(Engine& engine);
// Vertical floor distances are multiplied by it, vertical speeds divided.
float RatioY(Engine& engine);
// Null beyond the ends of the run.
Room* RoomAtPosition(Engine& engine, float x);
const GameData& Data(Engine& engine);
// While a chasing monster is about no interstitial ad shows and rooms keep their own tunes to themselves.
void DemandNoInterAds(Engine& engine, bool yes);
}  // namespace monster_world

}  // namespace sh
