#pragma once
// Registers the game's UI components (the animation kit, the typing text, the joystick and its input
// events) for level data.

namespace sh {

class TypeRegistry;

void RegisterUiKitTypes(TypeRegistry& types);
// The HUD's counters and buttons, the coin flight and the reward and shop panels.
void RegisterHudTypes(TypeRegistry& types);

}  // namespace sh
