/*
 * Opens the window and renderer, or an offscreen surface with a software renderer, and passes
 * SDL's application and window events on to the engine. A failed step in the constructor is logged
 * and leaves `renderer` null, which the size queries, Render and SaveScreenshot each allow for.
 * When `surface` is set the run is headless, and sizes and screenshots come straight from it.
 */
#include "platform/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/SdlEvents.h"

namespace sh {

Display::Display(Engine& eng, DisplayOptions opts) : engine(eng), options(std::move(opts)) {
    // Headless runs have no window and no event source; tests feed input to the input systems directly.
    if (!options.headless) {
        events = &SdlEvents::Of(engine);
        eventListener = events->Add([this](const SDL_Event& e) { OnSdlEvent(e); });
    }
    if (options.headless) {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer)
            engine.log().Error(std::string("cannot create the offscreen renderer: ") + SDL_GetError());
        // Returns before the video subsystem is started, so `videoInit` stays false and the
        // destructor won't shut it down.
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine.log().Error(std::string("cannot start video: ") + SDL_GetError());
        return;
    }
    videoInit = true;
    SDL_DisplayMode mode;
    int w = 1920, h = 1080;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
        // Landscape at the screen's aspect; a window leaves room for the desktop's panels.
        h = options.fullscreen ? mode.h : mode.h * 4 / 5;
        // A 1920x1080 desktop gives a window 864 high and 1920 * 864 / 1080 = 1536 wide. The
        // product is formed in 64 bits so that it can't overflow an int.
        w = static_cast<int>(static_cast<long long>(mode.w) * h / mode.h);
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        engine.log().Error(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    // Index -1 lets SDL take the first driver that supports the flags. If none does, the software
    // renderer below is tried before giving up.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        engine.log().Warning(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        engine.log().Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        engine.log().Info("display: " + std::to_string(pixelWidth()) + "x" + std::to_string(pixelHeight()) +
                          " with the " + info.name + " renderer" +
                          ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : " (software)"));
}

// The listener goes first because it captures `this`. The renderer goes before the window or
// surface it draws to, and the subsystem last. Each handle is tested, as the constructor may have
// returned early.
Display::~Display() {
    if (events) events->Remove(eventListener);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Asks the renderer rather than the window, whose size is in screen units and can be smaller than
// its pixel size on a high-DPI screen. Without a surface or renderer the result is 0.
int Display::pixelWidth() const {
    if (surface) return surface->w;
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int Display::pixelHeight() const {
    if (surface) return surface->h;
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

// One change can arrive as several events, such as minimise together with focus lost. That is
// harmless because Engine::SetPaused ignores a value it already has.
void Display::OnSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                engine.SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                engine.SetPaused(false);
            break;
        // After a targets reset the textures survive but their contents are lost; after a device
        // reset the textures themselves must be made again. Listeners get the same event for both,
        // so they can't tell which happened.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            onRenderReset.Invoke();
            break;
        default:
            break;
    }
}

// Stays out of the way while an external renderer draws, as a second clear and present would
// replace its picture with a blank one.
void Display::Render() {
    if (!renderer || externalRenderer) return;
    SDL_SetRenderDrawColor(renderer, 12, 10, 14, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

bool Display::SaveScreenshot(const std::string& path) {
    if (!renderer) return false;
    int w = pixelWidth(), h = pixelHeight();
    // Headless, the surface already holds the pixels and is saved directly. `owned` is set only
    // for a copy made here, so the shared surface is never freed by this method.
    SDL_Surface* shot = surface;
    SDL_Surface* owned = nullptr;
    if (!shot) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The format asked for must match the one `owned` was created with, and its pitch is
        // passed because rows may be padded.
        if (!owned || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels,
                                           owned->pitch) != 0) {
            engine.log().Error(std::string("cannot read the screen: ") + SDL_GetError());
            if (owned) SDL_FreeSurface(owned);
            return false;
        }
        shot = owned;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) engine.log().Error("cannot write the screenshot " + path + ": " + IMG_GetError());
    if (owned) SDL_FreeSurface(owned);
    return ok;
}

}  // namespace sh
