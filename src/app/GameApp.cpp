#include "app/GameApp.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/DataCheck.h"
#include "core/GamePlay.h"
#include "core/GameStartup.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SynthBank.h"
#include "player/Player.h"
#include "player/PlayerHud.h"
#include "rooms/Room.h"
#include "services/FirebaseManager.h"
#include "services/HouseAdProvider.h"

namespace sh {

namespace {
// --play-sound: lists the clips, writes one to a WAV file, or plays it through the default device.
int PlaySound(const CommandLine& cl) {
    EngineOptions eo;
    eo.headless = !cl.wav.empty() || cl.playSound == "list";
    eo.dataDir = cl.dataDir;
    eo.echoLog = true;
    Engine engine(eo);
    auto& audio = engine.AddSystem<AudioSystem>(engine);
    std::string error;
    if (!audio.LoadSounds(error)) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    if (cl.playSound == "list") {
        for (const auto& name : audio.ClipNames())
            std::printf("%-22s %6.2f s\n", name.c_str(), static_cast<double>(audio.GetClip(name)->length()));
        return 0;
    }
    AudioClipPtr clip = audio.GetClip(cl.playSound);
    if (!clip) {
        std::fprintf(stderr, "stillhouse: no sound named %s (try --play-sound list)\n", cl.playSound.c_str());
        return 2;
    }
    if (!cl.wav.empty()) {
        if (!WriteWav(cl.wav, clip->samples(), clip->frequency(), error)) {
            std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %.2f s written to %s\n", clip->name().c_str(), static_cast<double>(clip->length()),
                    cl.wav.c_str());
        return 0;
    }
    auto* source = engine.scene().CreateGameObject("player")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    const float frame = 1.f / 60.f;
    while (source->isPlaying()) {
        engine.Frame(frame);
        std::this_thread::sleep_for(std::chrono::duration<float>(frame));
    }
    return 0;
}
// The debug views show the room alone: no home screen, no play button, no HUD.
void HideScreens(Engine& engine) {
    for (PlayerHud* hud : engine.scene().FindObjectsOfType<PlayerHud>()) hud->gameObject().SetActive(false);
}

// Debug view: the player walks into trap room `id` as if through its trap door. False when there is none.
bool ViewTrapRoom(Engine& engine, int id) {
    GamePlay* gp = GamePlay::instance(engine);
    Room* room = gp ? gp->GetTrapRoom(id) : nullptr;
    if (!room || !gp->player) {
        std::fprintf(stderr, "stillhouse: there is no trap room %d (the run has %zu)\n", id,
                     gp ? gp->instantiatedTrapRooms.size() : 0);
        return false;
    }
    HideScreens(engine);
    room->Enable();
    gp->GoToTrapRoom(*room);
    gp->player->SetPos(room->leftDoorFrontAnchor());
    return true;
}

// Debug view: the player stands in main room `id`, walked to through the rooms before it. False when there
// is none.
bool ViewRoom(Engine& engine, int id) {
    GamePlay* gp = GamePlay::instance(engine);
    if (!gp || !gp->player || id >= gp->totalRooms) {
        std::fprintf(stderr, "stillhouse: there is no room %d (the run has rooms 0 to %d)\n", id,
                     gp ? gp->totalRooms - 1 : -1);
        return false;
    }
    HideScreens(engine);
    while (gp->currentRoomId < id) {
        gp->CheckNextRoomSpawned(gp->currentRoomId);
        gp->GoToNextRoom();
    }
    if (Room* room = gp->currentRoom.get()) {
        gp->player->SetPos(room->leftDoorFrontAnchor());
        std::printf("viewing room %d: %s\n", id, room->gameObject().name.c_str());
    }
    return true;
}

}  // namespace

int RunGame(const CommandLine& cl) {
    // A game that cannot save must not play on as if it could: a data folder asked for and unusable stops
    // here (the preference folder SDL picks is only logged, as a phone's would be).
    const char* envDir = std::getenv("STILLHOUSE_DATA_DIR");
    std::string dataDir = !cl.dataDir.empty() ? cl.dataDir : (envDir ? envDir : "");
    if (!dataDir.empty() && !Files::CreateDirectories(dataDir)) {
        std::fprintf(stderr, "stillhouse: the data folder %s cannot be used: %s\n", dataDir.c_str(),
                     Files::KindOf(dataDir) == Files::Kind::None ? "it cannot be created"
                                                                 : "something other than a folder is there");
        return 2;
    }
    if (!cl.playSound.empty()) return PlaySound(cl);
    EngineOptions eo;
    eo.headless = cl.headless || (!cl.screenshot.empty() && !cl.window && !cl.fullscreen);
    eo.dataDir = cl.dataDir;
    eo.seed = cl.seedGiven
                  ? cl.seed
                  : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine engine(eo);

    if (cl.checkData) {
        DataCheckReport report = CheckAllData(engine);
        if (cl.verbose)
            for (const auto& line : report.details) std::printf("%s\n", line.c_str());
        for (const auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (!report.ok()) {
            std::fprintf(stderr, "stillhouse: %zu data error(s)\n", report.errors.size());
            return 1;
        }
        std::printf("data: all files valid\n");
        return 0;
    }

    StartupOptions so;
    so.headless = eo.headless;
    so.fullscreen = cl.fullscreen;
    if (std::string error = StartGame(engine, so); !error.empty()) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    // Before the first frame, when the services start.
    if (HouseAdProvider* ads = HouseAdProvider::Of(engine); ads && !cl.ads.empty())
        ads->fill = *HouseAdProvider::ParseFill(cl.ads);
    if (FirebaseManager* fb = FirebaseManager::Of(engine)) fb->remoteConfigPath = cl.remoteConfig;
    Display& display = *engine.GetSystem<Display>();

    const float headlessFrame = 1.f / 60.f;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::int64_t frame = 0;
    while (!engine.quitting()) {
        if (cl.frames && frame >= *cl.frames) break;
        float dt = headlessFrame;
        if (!eo.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>((now - last) / freq);
            last = now;
        }
        engine.Frame(dt);
        ++frame;
        if (frame == 1 && ((cl.viewTrapRoom && !ViewTrapRoom(engine, *cl.viewTrapRoom)) ||
                           (cl.viewRoom && !ViewRoom(engine, *cl.viewRoom)))) {
            engine.Shutdown();
            return 2;
        }
        if (!cl.screenshot.empty() && frame == cl.atFrame) {
            if (!display.SaveScreenshot(cl.screenshot)) return 1;
            std::printf("screenshot written to %s\n", cl.screenshot.c_str());
        }
        if (!eo.headless && engine.targetFrameRate > 0) {
            // Sleep off what is left of this frame's share of a second.
            double spent = (SDL_GetPerformanceCounter() - last) / freq;
            double budget = 1.0 / engine.targetFrameRate;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    engine.Shutdown();
    return 0;
}

}  // namespace sh
