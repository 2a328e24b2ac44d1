#pragma once
// Creates the game's long-lived objects in a fresh engine: the managers, then the loading and game roots.

namespace sh {

class Engine;

void BuildGame(Engine& engine);

}  // namespace sh
