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
// The loading screen, shown before the game root when start-up asks for it.
inline constexpr const char* kLoadingTemplate = "game/loading";
// The scene-change cover: a root of its own, above both scenes it switches.
inline constexpr const char* kSceneCoverTemplate = "ui/scene_cover";

// Systems and types every game engine needs (also for tests and tools): the managers' cache, the save
// writer, physics, the path grid, skeleton data, the game's component types.
void AddGameSystems(Engine& engine);
// Loads data/templates and checks them, also across templates. Errors read `file: path: what is wrong`.
bool LoadLevelData(Engine& engine, std::vector<std::string>& errors);
// Everything: systems, level data, camera, GameManager, the scene-change cover and the game root. `gameData`,
// when given, is installed in the engine before the root is built. With `loading` the loading screen comes
// first and the game root waits, asleep, until the loading screen hands over. False (with the errors logged)
// when the level data cannot be used.
bool BuildGame(Engine& engine, const GameData* gameData = nullptr, bool loading = false);
}  // namespace sh
