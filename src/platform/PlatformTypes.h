#pragma once
// Registers the engine's own components for level data.

namespace sh {

class TypeRegistry;

void RegisterPlatformTypes(TypeRegistry& types);
// World components: sprites, lights, particles, colliders, bodies, skeletons, sound sources, texts.
void RegisterWorldTypes(TypeRegistry& types);
// Screen components: canvas, rect transform, images, texts, buttons, toggles, sliders, canvas groups.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace sh
