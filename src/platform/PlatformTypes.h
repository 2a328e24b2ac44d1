#pragma once
// Registers the engine's own components (camera, sprites, colliders, lights, sounds, UI) for level data.

namespace sh {

class TypeRegistry;

void RegisterPlatformTypes(TypeRegistry& types);

}  // namespace sh
