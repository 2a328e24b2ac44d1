#pragma once
// Input as a player gives it, handed to the engine's input systems: keys through the SDL event hub,
// fingers through the pointer system. Positions are reference pixels of a 1920 x 1080 screen (origin
// top-left, y down), scaled to the real screen, so one script fits every window size.
#include <SDL_scancode.h>

#include "platform/EventSystem.h"
#include "platform/Math.h"

namespace sh {

class Engine;

inline constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

void SendKey(Engine& engine, SDL_Scancode key, bool down);
// `reference`: a point on the 1920 x 1080 reference screen.
void SendPointer(Engine& engine, PointerKind kind, int pointerId, Vector2 reference);
Vector2 ReferenceToScreen(Engine& engine, Vector2 reference);

}  // namespace sh
