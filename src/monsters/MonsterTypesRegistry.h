#pragma once
// Registers the monster framework's and the monster kinds' components for level data.
namespace sh {
class TypeRegistry;
void RegisterMonsterTypes(TypeRegistry& types);
}  // namespace sh
