#pragma once
// The screen: an SDL window with its renderer, or (headless) an offscreen surface drawn by the software
// renderer. Owns the SDL video subsystem for the engine instance.
#include <string>

#include "platform/Engine.h"
#include "platform/Event.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace sh {

class SdlEvents;

struct DisplayOptions {
    bool headless = false;
    bool fullscreen = false;
    // Offscreen size for headless runs, in pixels.
    int width = 1920, height = 1080;
    std::string title = "Stillhouse";
};

class Display : public EngineSystem {
public:
    Display(Engine& engine, DisplayOptions options);
    ~Display() override;
    bool ok() const { return renderer != nullptr; }
    // Screen size in pixels (the window's drawable size, or the offscreen surface's).
    int pixelWidth() const;
    int pixelHeight() const;
    SDL_Renderer* sdlRenderer() const { return renderer; }
    SDL_Window* sdlWindow() const { return window; }
    SDL_Surface* offscreenSurface() const { return surface; }
    bool headless() const { return options.headless; }

    // Clears and presents a blank frame, unless a renderer has taken over drawing.
    void Render() override;
    // Set by the Renderer while it draws the frames itself.
    void SetExternalRenderer(bool value) { externalRenderer = value; }
    // Raised when SDL says the renderer's textures were lost (device or render targets reset); whoever
    // holds textures re-makes them.
    Event<> onRenderReset;
    // Writes the last presented frame as PNG; false with a log line on failure.
    bool SaveScreenshot(const std::string& path);

private:
    // Window events from the SDL event hub: quit, focus and minimise (pause), going to the background,
    // renderer resets.
    void OnSdlEvent(const SDL_Event& e);

    Engine& engine;
    DisplayOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool videoInit = false;
    SdlEvents* events = nullptr;
    ListenerId eventListener = 0;
    bool externalRenderer = false;
};

}  // namespace sh
