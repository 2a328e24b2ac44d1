#include "app/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/GameStatus.h"
#include "core/PlayerStatus.h"
#include "monsters/Bonefine.h"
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
#include "rooms/MonsterBase.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "run/Bot.h"
#include "run/DataCheck.h"
#include "run/GamePlay.h"
#include "run/GameStartup.h"
#include "run/InputRecording.h"
#include "run/InputScript.h"
#include "run/StateQuery.h"
#include "run/WavCapture.h"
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
    if (DataErrors errors = audio.LoadSounds(); !errors.empty()) {
        std::fprintf(stderr, "stillhouse: %s\n", FormatDataErrors(errors).c_str());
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
        std::string error;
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
                     gp ? gp->instantiatedTrapRooms().size() : 0);
        return false;
    }
    HideScreens(engine);
    room->Enable();
    gp->GoToTrapRoom(*room);
    gp->player->SetPos(room->leftDoorFrontAnchor());
    std::printf("viewing trap room %d: %s\n", id, room->gameObject().name.c_str());
    return true;
}

// Debug view: the player stands in main room `id`, walked to through the rooms before it. False when there
// is none.
bool ViewRoom(Engine& engine, int id) {
    GamePlay* gp = GamePlay::instance(engine);
    if (!gp || !gp->player || id >= gp->totalRooms()) {
        std::fprintf(stderr, "stillhouse: there is no room %d (the run has rooms 0 to %d)\n", id,
                     gp ? gp->totalRooms() - 1 : -1);
        return false;
    }
    HideScreens(engine);
    while (gp->currentRoomId() < id) {
        gp->CheckNextRoomSpawned(gp->currentRoomId());
        gp->GoToNextRoom();
    }
    if (Room* room = gp->currentRoom().get()) {
        gp->player->SetPos(room->leftDoorFrontAnchor());
        std::printf("viewing room %d: %s\n", id, room->gameObject().name.c_str());
    }
    return true;
}

// What waits in a room, by kind name ("RoomMonster_Rush Spider"): the monster it sets loose, the ones it
// holds, its tables' spiders and its fires.
std::string RoomKinds(Room& room) {
    std::vector<std::string> kinds;
    auto add = [&](std::string_view k) {
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.emplace_back(k);
    };
    if (room.roomMonsterType() != EMonster::None) add(NameOf(room.roomMonsterType()));
    for (const auto& m : room.monsters())
        if (m) add(NameOf(m->monsterType));
    for (const Table* t : room.gameObject().GetComponentsInChildren<Table>(true))
        if (t->spidersInside() > 0) add(NameOf(EMonster::Spider));
    if (!room.gameObject().GetComponentsInChildren<Bonefine>(true).empty()) add(NameOf(EMonster::BoneFire));
    std::string out;
    for (const auto& k : kinds) out += (out.empty() ? "" : " ") + k;
    return out;
}

// --start-room: the fresh run goes on to main room `id` as walking there would build it, and the player's
// record is put in that room's doorway, so play continues the run there as from a save on arrival. False
// when there is no such room or a saved run is already waiting to be continued.
bool StartRoom(Engine& engine, int id, bool listRooms) {
    GamePlay* gp = GamePlay::instance(engine);
    if (!gp || !gp->player || !gp->gameStatus() || !gp->gameStatus()->playerStatus || id >= gp->totalRooms()) {
        std::fprintf(stderr, "stillhouse: there is no room %d to start in (the run has rooms 0 to %d)\n", id,
                     gp ? gp->totalRooms() - 1 : -1);
        return false;
    }
    if (gp->playButtonText() == "continue") {
        std::fprintf(stderr,
                     "stillhouse: --start-room begins a fresh run, but the data folder holds a saved run "
                     "(name an empty one with --data-dir)\n");
        return false;
    }
    for (int r = 0; r < id && !gp->GetRoom(id); ++r) gp->CheckNextRoomSpawned(r);
    Room* room = gp->GetRoom(id);
    if (!room) return false;
    if (listRooms)
        for (int r = 0; r <= id; ++r)
            if (Room* on = gp->GetRoom(r))
                std::printf("room %d: %s %s\n", r, on->gameObject().name.c_str(), RoomKinds(*on).c_str());
    PlayerStatus& ps = *gp->gameStatus()->playerStatus;
    ps.currentRoomId = id;
    ps.inTrapRoom = false;
    const Vector2 at = room->leftDoorFrontAnchor();
    ps.posX = at.x;
    ps.posY = at.y;
    std::printf("starting in room %d: %s\n", id, room->gameObject().name.c_str());
    return true;
}

// A verbose capture names, at their places in the captured mix, the room the player plays in whenever it
// changes and the kind behind each blow the player takes, so that what is heard can be told apart room by
// room and a strike put down to its monster.
struct CaptureNotes {
    int room = -1;   // the main room last named
    int blows = 0;   // the player's blows taken, as last seen
};

void NoteCaptureEvents(Engine& engine, const AudioSystem& audio, CaptureNotes& seen) {
    GamePlay* gp = GamePlay::instance(engine);
    const Player* p = gp ? gp->player.get() : nullptr;
    if (!p) return;
    const double at = static_cast<double>(audio.captured().size()) / 2.0 / audio.device()->frequency;
    if (p->blowsTaken() > seen.blows)
        std::printf("hurt by %s at %.3f s\n", std::string(NameOf(p->lastHurtBy())).c_str(), at);
    seen.blows = p->blowsTaken();
    if (p->inputFrozen() || gp->currentRoomId() == seen.room) return;
    seen.room = gp->currentRoomId();
    std::printf("entered room %d at %.3f s\n", seen.room, at);
}

// A data folder of its own for a replay or a bot run, removed at the end.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "stillhouse-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

struct Session {
    explicit Session(const CommandLine& c) : cl(c) {}
    const CommandLine& cl;
    std::uint64_t seed = 0;
    std::string dataDir;
    std::optional<Recording> replay;
    std::optional<InputScript> script;
    Bot* bot = nullptr;  // filled while the session runs with the bot
    BotOptions botOptions;
    std::optional<BotReport> botReport;
};

int PlaySession(Session& ss) {
    const CommandLine& cl = ss.cl;
    EngineOptions eo;
    eo.headless = cl.headless || (!cl.screenshot.empty() && !cl.window && !cl.fullscreen);
    eo.dataDir = ss.dataDir;
    eo.seed = ss.seed;
    Engine engine(eo);

    StartupOptions so;
    so.headless = eo.headless;
    so.fullscreen = cl.fullscreen;
    // A player at a window sees the loading screen; runs by program start at home (their frames count
    // from there) unless they ask for it.
    so.loading = cl.loading || (!eo.headless && cl.script.empty() && cl.replay.empty() && cl.record.empty() &&
                                !cl.bot && !cl.viewRoom && !cl.viewTrapRoom && !cl.startRoom);
    if (ss.replay && eo.headless) {
        so.width = ss.replay->width;
        so.height = ss.replay->height;
    }
    if (std::string error = StartGame(engine, so); !error.empty()) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    // Before the first frame, when the services start.
    if (HouseAdProvider* ads = HouseAdProvider::Of(engine); ads && !cl.ads.empty())
        ads->fill = *HouseAdProvider::ParseFill(cl.ads);
    if (FirebaseManager* fb = FirebaseManager::Of(engine)) fb->remoteConfigPath = cl.remoteConfig;
    Display& display = *engine.GetSystem<Display>();
    const std::uint64_t dataDigest =
        (ss.replay || !cl.record.empty()) ? DataDigest(engine.resourceFolder()) : 0;

    std::vector<std::unique_ptr<FrameDriver>> drivers;
    if (!cl.record.empty()) {
        Recording start;
        start.seed = ss.seed;
        start.dataDigest = dataDigest;
        start.width = display.pixelWidth();
        start.height = display.pixelHeight();
        start.clock = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        start.saves = ReadSaves(engine.dataFolder());
        FixClock(engine, start.clock);
        drivers.push_back(std::make_unique<InputRecorder>(engine, cl.record, std::move(start)));
    }
    if (ss.replay) {
        if (ss.replay->dataDigest != dataDigest) {
            std::fprintf(stderr,
                         "stillhouse: %s was recorded with other game data (digest %s, this build's %s)\n",
                         cl.replay.c_str(), Hex(ss.replay->dataDigest).c_str(), Hex(dataDigest).c_str());
            return 1;
        }
        FixClock(engine, ss.replay->clock);
        drivers.push_back(std::make_unique<InputReplayer>(cl.replay, *ss.replay));
    }
    if (ss.script) drivers.push_back(std::make_unique<ScriptDriver>(*ss.script));
    if (cl.bot) {
        auto bot = std::make_unique<Bot>(ss.botOptions);
        ss.bot = bot.get();
        drivers.push_back(std::move(bot));
    }
    AudioSystem* audio = engine.GetSystem<AudioSystem>();
    if (!cl.captureAudio.empty()) {
        if (!audio || !audio->loopback()) {
            std::fprintf(
                stderr,
                "stillhouse: --capture-audio records the silent mix of a headless run; add --headless\n");
            return 2;
        }
        audio->StartCapture();
    }
    const bool capturing = !cl.captureAudio.empty();
    CaptureNotes captureNotes;

    // Headless and unwatched, a frame is its logic alone: only the frames a screenshot needs are drawn.
    const bool drawAlways = !eo.headless;
    const bool paced = !eo.headless || cl.realtime;
    const float fixedFrame = 1.f / 60.f;
    if (cl.realtime) engine.targetFrameRate = 60;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::int64_t frame = 0;
    bool stop = false;
    while (!engine.quitting() && !stop) {
        if (cl.frames && frame >= *cl.frames) break;
        FrameInfo info;
        info.frame = frame + 1;
        info.dt = fixedFrame;
        if (!eo.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            info.dt = static_cast<float>((now - last) / freq);
            last = now;
        } else if (cl.realtime) {
            last = SDL_GetPerformanceCounter();
        }
        info.draw = drawAlways || (!cl.screenshot.empty() && info.frame == cl.atFrame);
        for (auto& d : drivers) d->BeforeFrame(engine, info);
        engine.drawFrames = drawAlways || info.draw;
        engine.Frame(info.dt);
        ++frame;
        if (frame == 1 && ((cl.viewTrapRoom && !ViewTrapRoom(engine, *cl.viewTrapRoom)) ||
                           (cl.viewRoom && !ViewRoom(engine, *cl.viewRoom)) ||
                           (cl.startRoom && !StartRoom(engine, *cl.startRoom, cl.verbose)))) {
            engine.Shutdown();
            return 2;
        }
        if (!cl.screenshot.empty() && frame == cl.atFrame) {
            if (!display.SaveScreenshot(cl.screenshot)) return 1;
            std::printf("screenshot written to %s\n", cl.screenshot.c_str());
        }
        for (auto& d : drivers) {
            d->AfterFrame(engine, info);
            stop = stop || d->finished;
        }
        if (capturing && cl.verbose) NoteCaptureEvents(engine, *audio, captureNotes);
        if (paced && engine.targetFrameRate > 0) {
            // Sleep off what is left of this frame's share of a second.
            double spent = (SDL_GetPerformanceCounter() - last) / freq;
            double budget = 1.0 / engine.targetFrameRate;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    int code = 0;
    for (auto& d : drivers) code = std::max(code, d->Finish(engine, frame));
    if (ss.bot) ss.botReport = ss.bot->report();
    ss.bot = nullptr;
    if (!cl.captureAudio.empty()) {
        std::string error;
        if (!WriteStereoWav(cl.captureAudio, audio->captured(), audio->device()->frequency, error)) {
            std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
            code = std::max(code, 1);
        } else {
            // The file holds 16 bits: a mix louder than full scale is cut off there, and that is worth
            // saying.
            float peak = 0;
            std::size_t cut = 0;
            for (float x : audio->captured()) {
                peak = std::max(peak, std::abs(x));
                if (std::abs(x) > 1.f) ++cut;
            }
            std::printf("audio written to %s (%.1f s, peak %.2f of full scale, %zu samples cut off)\n",
                        cl.captureAudio.c_str(),
                        static_cast<double>(audio->captured().size()) / 2.0 / audio->device()->frequency,
                        static_cast<double>(peak), cut);
        }
        // What was heard when: each start on its own line, at its place in the file (60 frames a second).
        if (cl.verbose)
            for (const auto& cue : audio->capturedCues())
                std::printf("sound %8.3f s  %-20s volume %.2f%s\n", cue.seconds, cue.clip.c_str(),
                            static_cast<double>(cue.volume), cue.spatial ? " positioned" : "");
    }
    if (cl.dumpState) std::printf("%s\n", StateJson(QueryState(engine), true).c_str());
    engine.Shutdown();
    return code;
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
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
    if (cl.checkData) {
        EngineOptions eo;
        eo.headless = true;
        eo.dataDir = cl.dataDir;
        Engine engine(eo);
        DataCheckReport report = CheckAllData(engine);
        if (cl.verbose)
            for (const auto& line : report.details) std::printf("%s\n", line.c_str());
        for (const auto& e : report.errors) std::fprintf(stderr, "%s\n", FormatDataError(e).c_str());
        if (!report.ok()) {
            std::fprintf(stderr, "stillhouse: %zu data error(s)\n", report.errors.size());
            return 1;
        }
        std::printf("data: all files valid\n");
        return 0;
    }

    Session ss(cl);
    std::string error;
    if (!cl.script.empty()) {
        ss.script = LoadInputScript(cl.script, error);
        if (!ss.script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    std::unique_ptr<ScratchFolder> scratch;
    if (!cl.replay.empty()) {
        ss.replay = LoadRecording(cl.replay, error);
        if (!ss.replay) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // The replay starts from the recorded saves, in a folder of its own unless one is named.
        ss.dataDir = cl.dataDir;
        if (ss.dataDir.empty()) {
            scratch = std::make_unique<ScratchFolder>();
            ss.dataDir = scratch->path;
        }
        std::filesystem::create_directories(ss.dataDir);
        for (const auto& [name, bytes] : ss.replay->saves)
            if (auto r = Files::WriteAtomic(Files::Join(ss.dataDir, name), bytes); !r) {
                std::fprintf(stderr, "stillhouse: %s\n", r.error.c_str());
                return 1;
            }
        ss.seed = ss.replay->seed;
        return PlaySession(ss);
    }
    ss.seed = cl.seedGiven ? cl.seed : ss.script && ss.script->seed ? *ss.script->seed : ClockSeed();
    if (!cl.bot) {
        ss.dataDir = cl.dataDir;
        return PlaySession(ss);
    }

    // The bot: each run a new game from the home screen, on a fresh data folder unless one is named.
    std::vector<BotReport> reports;
    int code = 0;
    const std::uint64_t firstSeed = cl.seedGiven ? cl.seed : 1;
    for (std::int64_t run = 0; run < cl.runs; ++run) {
        ss.seed = firstSeed + static_cast<std::uint64_t>(run);
        std::unique_ptr<ScratchFolder> runFolder;
        ss.dataDir = cl.dataDir;
        if (ss.dataDir.empty()) {
            runFolder = std::make_unique<ScratchFolder>();
            ss.dataDir = runFolder->path;
        }
        ss.botOptions.seed = ss.seed;
        ss.botOptions.heedWarnings = !cl.heedless;
        ss.botOptions.heedlessOf = cl.heedlessOf;
        ss.botOptions.wallSeconds = static_cast<double>(cl.timeLimit);
        ss.botOptions.stuckScreenshot = "stuck-seed" + std::to_string(ss.seed) + ".png";
        ss.botOptions.slips = true;  // a player of the game, not a test of one warning
        ss.botReport.reset();
        code = std::max(code, PlaySession(ss));
        if (ss.botReport) reports.push_back(*ss.botReport);
    }
    PrintBotSummary(reports);
    return code;
}

}  // namespace sh
