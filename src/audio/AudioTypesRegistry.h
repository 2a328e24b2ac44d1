#pragma once
// The sound pieces that level data can place: the sound manager, the background music and sound triggers.

namespace sh {
class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);
}  // namespace sh
