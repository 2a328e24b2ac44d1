#pragma once
// Registers the game's UI components (the animation kit, the typing text, the joystick and its input
// events) for level data.

namespace sh {

class TypeRegistry;

void RegisterUiKitTypes(TypeRegistry& types);

}  // namespace sh
