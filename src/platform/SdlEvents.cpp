/*
 * Pumps SDL's queue once per PollInput call and passes each event to every listener, through one
 * hub that Of finds or creates per engine.
 */
#include "platform/SdlEvents.h"

#include <SDL.h>

namespace sh {

SdlEvents::SdlEvents(Engine& eng) : engine(eng) {}

SdlEvents& SdlEvents::Of(Engine& engine) {
    if (auto* hub = engine.GetSystem<SdlEvents>()) return *hub;
    return engine.AddSystem<SdlEvents>(engine);
}

void SdlEvents::PollInput() {
    if (engine.headless() || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) listeners.Invoke(e);
}

}  // namespace sh
