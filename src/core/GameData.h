#pragma once
// The game's shared data asset: every clip that gameplay plays (by field name, each one a synthesised
// recipe), the music of the sound manager and the background music, a few tuning values and layer masks.
// Read-only once loaded from data/gamedata.json.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace sh {

class AudioSystem;

// Clip fields in declaration order: CLIP(name) is one clip, LIST(name) a list the caller picks from at
// random.
// clang-format off
#define SH_GAMEDATA_CLIPS(CLIP, LIST)                                                                  \
    CLIP(playBtn) CLIP(textTyping) CLIP(rain) CLIP(elevatorBip) CLIP(drawerOpen) CLIP(drawerClose)     \
    LIST(lightFlickers) CLIP(whiteNoise) CLIP(flashlightOn) CLIP(flashlightOff) CLIP(healing)          \
    CLIP(getCoin) CLIP(pickItem) CLIP(loHoaVo) CLIP(itemPopOut) CLIP(itemDrop) CLIP(tossItem)          \
    CLIP(itemPlace) CLIP(doorUp) CLIP(key2door) CLIP(woodDoorOpen) CLIP(cabinetDoorInOut)              \
    CLIP(openCabinetJack) CLIP(loSuoiChay) CLIP(metalLever) CLIP(terror) CLIP(choseDeath)              \
    CLIP(loseUI) CLIP(endGame) LIST(thunders) CLIP(heartbeat) LIST(playerGetHits) CLIP(playerFlesh)    \
    LIST(playerFootSteps) CLIP(jack) CLIP(spiderWalk) CLIP(spiderJump) CLIP(spiderDrop)                \
    CLIP(spiderBite) CLIP(rushMove) CLIP(rushShow) CLIP(rushAttack) CLIP(seekAppear) LIST(seekSteps)   \
    LIST(seekScreams) CLIP(fingureDetect) CLIP(fingureRoar) CLIP(fingureJump) LIST(figurePunchs)       \
    LIST(bendyTransform) LIST(bendyLaughs) CLIP(eyesScan) CLIP(halt) CLIP(haltTele) CLIP(toiletRun)    \
    CLIP(toiletWake) LIST(toiletBites) LIST(yogiSteps) LIST(yogiBites) CLIP(yogiJump) CLIP(yogiFall)   \
    CLIP(yogiLand) CLIP(emptySearch)
// clang-format on

// The music fields: the sound manager's click and the background music's tunes.
#define SH_GAMEDATA_MUSIC(CLIP, LIST) \
    CLIP(clickClip) CLIP(chaseClip) LIST(bgClips) LIST(roomMusics) CLIP(menuMusic)

struct Vector2Int {
    int x = 0, y = 0;
    bool operator==(const Vector2Int&) const = default;
};

// Layer names; the physics layer table turns them into bits.
struct LayerNames {
    std::vector<std::string> layers;
    bool Contains(const std::string& layer) const;
};

struct GameData {
#define SH_GD_CLIP(n) AudioClipPtr n;
#define SH_GD_LIST(n) std::vector<AudioClipPtr> n;
    SH_GAMEDATA_CLIPS(SH_GD_CLIP, SH_GD_LIST)
    SH_GAMEDATA_MUSIC(SH_GD_CLIP, SH_GD_LIST)
#undef SH_GD_CLIP
#undef SH_GD_LIST

    Vector2Int coinPickValues{1, 3};             // min, max coins in one picked coin, both included
    int pickUpVitaminValue = 30;                 // health
    int pickUpFlashlightTime = 30;               // seconds of battery
    int fullBatteryTime = 90;                    // seconds
    float defaultSoundDistance = 24;             // world units
    Vector2 romRangeX{-9, 9};                    // walkable x relative to the room's origin
    Vector2 romRangeY{-5.4f, -2.1f};             // walkable y; x is the front edge
    LayerNames playerLM, monsterLM, obstacleLM;  // the physics world turns them into masks

    Engine* engine = nullptr;  // for the random draws

    // A random coin value in [coinPickValues.x, coinPickValues.y], both included.
    int getCoinPickValue() const;
};

// The game data of one engine, registered by start-up before the game root is built, so that every
// component can read it from its Awake on.
class GameDataSystem : public EngineSystem {
public:
    explicit GameDataSystem(GameData d) : data(std::move(d)) {}
    GameData data;
};

// Makes `data` the engine's game data (replacing any earlier one); its random draws use `engine`.
const GameData& InstallGameData(Engine& engine, GameData data);
// The engine's game data, or null when none was installed (bare test worlds).
const GameData* FindGameData(const Engine& engine);

// Every clip field name in declaration order (the music fields last).
const std::vector<std::string>& GameDataClipFields();

// Reads `path` (default: data/gamedata.json of the resource folder) and resolves each clip name against the
// audio system's synthesised clips.
Loaded<GameData> LoadGameData(Engine& engine, const AudioSystem& audio, const std::string& path = {});
// The newest layout of gamedata.json this build reads.
inline constexpr int kGameDataVersion = 1;

}  // namespace sh
