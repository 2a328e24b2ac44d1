#pragma once
// Creates the game's long-lived objects in a fresh engine: the systems, the camera, the managers and the
// game root, whose GamePlay restores or builds the run.
#include <string>
#include <vector>

namespace sh {
class Engine;
struct GameData;

// The template that carries GamePlay and everything it refers to.
inline constexpr const char* kGameRootTemplate = "game/root";

// Systems and types every game engine needs (also for tests and tools): the managers' cache, the save
// writer, physics, the path grid, skeleton data, the game's component types.
void AddGameSystems(Engine& engine);
// Loads data/templates and checks them, also across templates. Errors read `file: path: what is wrong`.
bool LoadLevelData(Engine& engine, std::vector<std::string>& errors);
// Everything: systems, level data, camera, GameManager and the game root. `gameData`, when given, is
// installed in the engine before the root is built. False (with the errors logged) when the level data cannot
// be used.
bool BuildGame(Engine& engine, const GameData* gameData = nullptr);
}  // namespace sh
