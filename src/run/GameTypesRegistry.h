#pragma once
// Registers the game's components and enumerations for level data.
namespace sh {
class TypeRegistry;
void RegisterGameTypes(TypeRegistry& types);
}  // namespace sh
