/*
 * Turns simulated key and pointer input into the events the engine handles, with pointer positions
 * given in reference coordinates.
 */
#include "run/InputFeed.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/SdlEvents.h"

namespace sh {

void SendKey(Engine& engine, SDL_Scancode key, bool down) {
    // Zeroing leaves the repeat count at 0, so a key down reads as a fresh press.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SdlEvents::Of(engine).Dispatch(e);
}

Vector2 ReferenceToScreen(Engine& engine, Vector2 reference) {
    EventSystem* es = engine.GetSystem<EventSystem>();
    // Without an event system the scale is 1 and the point comes back unchanged.
    const Vector2 size = es ? es->screenSize() : Vector2{kReferenceWidth, kReferenceHeight};
    return {reference.x * size.x / kReferenceWidth, reference.y * size.y / kReferenceHeight};
}

void SendPointer(Engine& engine, PointerKind kind, int pointerId, Vector2 reference) {
    // Without an event system the pointer input is dropped silently.
    if (EventSystem* es = engine.GetSystem<EventSystem>())
        es->InjectPointer(kind, pointerId, ReferenceToScreen(engine, reference));
}

}  // namespace sh
