/*
 * Adds the engine's systems one by one, loads and checks the game data, then builds the game from
 * it. Each stage needs the one before: the renderer is given the display, and the data loader is
 * given the audio system. A display, data or build failure ends the sequence early with its
 * message.
 */
#include "run/GameStartup.h"

#include "core/GameData.h"
#include "platform/AudioSystem.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/InputDevices.h"
#include "platform/Renderer.h"
#include "run/DataCheck.h"
#include "run/GameBootstrap.h"

namespace sh {

std::string StartGame(Engine& engine, const StartupOptions& options) {
    DisplayOptions dopt;
    dopt.headless = options.headless;
    dopt.fullscreen = options.fullscreen;
    dopt.width = options.width;
    dopt.height = options.height;
    auto& display = engine.AddSystem<Display>(engine, dopt);
    if (!display.ok()) return "no display could be opened; try --headless";
    engine.AddSystem<Renderer>(engine, display);
    engine.AddSystem<EventSystem>(engine);
    engine.AddSystem<InputDevices>(engine);
    auto& audio = engine.AddSystem<AudioSystem>(engine);
    // Any error the data check would report stops the game here, before anything is built.
    DataCheckReport report;
    auto gameData = LoadDataFiles(engine, audio, report);
    if (!gameData) {
        std::string error;
        // The separator goes in only once there is text, so errors "a" and "b" become "a", a
        // newline, then "b".
        for (const auto& e : report.errors) error += (error.empty() ? "" : "\n") + e;
        return error;
    }
    if (!BuildGame(engine, &*gameData, options.loading))
        return "the level data cannot be used (see the log; try --check-data)";
    return {};
}

}  // namespace sh
