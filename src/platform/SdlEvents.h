#pragma once
// The one place that drains SDL's event queue. Systems that need SDL events (the window, pointer input,
// keyboard and gamepad) listen here instead of polling themselves, so no system eats another's events.
#include <functional>

#include "platform/Engine.h"
#include "platform/Event.h"

union SDL_Event;

namespace sh {

class SdlEvents : public EngineSystem {
public:
    explicit SdlEvents(Engine& engine);
    // The engine's hub, added on first use. Systems call this from their constructors, so the hub is added
    // (and polls) before them and outlives them.
    static SdlEvents& Of(Engine& engine);

    // Listeners run in the order they were added, for every event, during PollInput.
    ListenerId Add(std::function<void(const SDL_Event&)> listener) {
        return listeners.Add(std::move(listener));
    }
    void Remove(ListenerId id) { listeners.Remove(id); }
    // Hands one event to the listeners as if SDL had delivered it.
    void Dispatch(const SDL_Event& e) const { listeners.Invoke(e); }

    // Drains SDL's queue; a headless engine has no SDL event source and polls nothing.
    void PollInput() override;

private:
    Engine& engine;
    Event<const SDL_Event&> listeners;
};

}  // namespace sh
