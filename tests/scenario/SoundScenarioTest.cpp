// The game's sound as a player hears it: the home tune, the run's music, the sounds of the pieces and of the
// typing hint, checked on the real sources of the shipped sound manager and music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameStatus.h"
#include "platform/AudioSystem.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/PrefabLibrary.h"
#include "player/Player.h"
#include "rooms/Door.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

const Vector2 kPlayButton{480, 370};  // 200 reference pixels below the centre of the half-size screen

// The sound manager's pooled source now playing `clip`, or null.
AudioSource* PlayingClip(const SoundManager& sm, const AudioClipPtr& clip) {
    for (const auto& s : sm.asPool)
        if (s && s->isPlaying() && s->clip() == clip) return s.get();
    return nullptr;
}

// Steps frames until a pooled source plays `clip`; false after `seconds`.
bool HearWithin(GameHarness& game, const SoundManager& sm, const AudioClipPtr& clip, float seconds) {
    for (int f = 0; f < seconds * 60; ++f) {
        if (PlayingClip(sm, clip)) return true;
        game.Frames(1);
    }
    return PlayingClip(sm, clip) != nullptr;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// The run's first locked exit door is wooden (using it without a key types the hint) and a table stands in
// its room.
bool ALockedWoodenDoorAndATableInTheFirstLockedRoom(GamePlay& gp) {
    Room* room = gp.GetRoom(FirstLockedDoorRoom(gp));
    return room && room->exitDoor->def.isWoodDoor &&
           !room->gameObject().GetComponentsInChildren<Table>().empty();
}

TEST(SoundScenario, HomeTuneUntilPlayThenTheHintTypesAndTheDrawerSounds) {
    GameHarness game(FirstSeedWhere(ALockedWoodenDoorAndATableInTheFirstLockedRoom,
                                    "the first locked exit door is wooden and a table stands in its room"));
    ASSERT_EQ(game.startError(), "");
    game.Frames(60);
    auto* sm = game.Find<SoundManager>();
    ASSERT_NE(sm, nullptr);
    const GameData* data = FindGameData(*game);
    ASSERT_NE(data, nullptr);
    KeyDriver drive{game};
    Player& player = drive.player();

    // The data reached the components in their Awake: the player's obstacle mask is the data's.
    EXPECT_EQ(player.obstacleLM(), game->GetSystem<PhysicsWorld>()->GetMask(data->obstacleLM.layers));
    EXPECT_FALSE(player.obstacleLM().empty());
    // The shipped drag threshold: 30 px at the reference density (a headless screen reports none).
    EXPECT_EQ(game->GetSystem<EventSystem>()->pixelDragThreshold, 30);

    // The home screen plays its tune at full music volume, and the device mixes it.
    ASSERT_TRUE(sm->bgSource);
    EXPECT_TRUE(sm->bgSource->isPlaying());
    EXPECT_EQ(sm->bgSource->clip(), data->menuMusic);
    EXPECT_FLOAT_EQ(sm->bgSource->volume(), sm->maxMusicVolume);
    auto* audio = game->GetSystem<AudioSystem>();
    ASSERT_TRUE(audio->loopback());
    EXPECT_GT(Peak(audio->RenderSamples(4096)), 0.01f);

    // Play: the home tune fades out within a second.
    game.Tap(kPlayButton);
    game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
    ASSERT_FALSE(player.inputFrozen());
    game.Frames(70);
    EXPECT_FALSE(sm->bgSource);
    EXPECT_EQ(PlayingClip(*sm, data->menuMusic), nullptr);

    // At the locked door the marker pops in; using it types the hint, one typing sound after another.
    GamePlay& gp = drive.gp();
    const int lockedRoom = drive.WalkToTheFirstLockedDoor();
    ASSERT_GE(lockedRoom, 0) << "no locked door reached through the open ones";
    Door* door = gp.GetRoom(lockedRoom)->exitDoor.get();
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->locked());
    ASSERT_TRUE(
        drive.HoldUntil(true, false, true, false, [&] { return player.currentFurniture().get() == door; }));
    NotifiItemManager* prompt = gp.notifiItemManager.get();
    ASSERT_TRUE(prompt && prompt->markerShown());
    GameObject* marker = prompt->notifiObj.get();
    EXPECT_LT(marker->transform().localScale().x, 0.9f);
    drive.Wait(0.5f);
    EXPECT_NEAR(marker->transform().localScale().x, 1, 1e-3f);

    drive.Press(SDL_SCANCODE_E);
    int framesTyping = 0;
    for (int f = 0; f < 60; ++f) {
        if (PlayingClip(*sm, data->textTyping)) ++framesTyping;
        game.Frames(1);
    }
    EXPECT_GE(framesTyping, 5);

    // A table's drawer opens with its sound.
    auto tables = gp.GetRoom(lockedRoom)->gameObject().GetComponentsInChildren<Table>();
    ASSERT_FALSE(tables.empty());
    Table* table = tables.front();
    const Vector3 at = table->transform().position();
    ASSERT_TRUE(drive.WalkTo({at.x, at.y - 0.6f}, 0.3f));
    if (player.currentFurniture().get() != table) {
        ASSERT_TRUE(drive.HoldUntil(
            false, false, true, false, [&] { return player.currentFurniture().get() == table; }, 3));
    }
    drive.Press(SDL_SCANCODE_E);
    EXPECT_TRUE(HearWithin(game, *sm, data->drawerOpen, 0.5f));
}

TEST(SoundScenario, ContinuingARunInALaterRoomPlaysABackgroundTune) {
    GameHarness game(3);
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    {
        GamePlay& gp = *GamePlay::instance(*game);
        ASSERT_TRUE(gp.gameStatus() && gp.gameStatus()->playerStatus);
        // A run saved in room 2 has built the groups up to it: the first rooms come one to a group.
        for (int id = 0; id < 2; ++id) ASSERT_TRUE(gp.CheckNextRoomSpawned(id));
        ASSERT_NE(gp.GetRoom(2), nullptr);
        gp.gameStatus()->playerStatus->currentRoomId = 2;
        gp.SaveStatus();
    }
    game.Restart();
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    ASSERT_EQ(GamePlay::instance(*game)->playButtonText(), "continue");
    auto* bg = game.Find<BackgroundMusic>();
    auto* sm = game.Find<SoundManager>();
    ASSERT_TRUE(bg && sm);
    EXPECT_FALSE(bg->audioSource);  // the home screen has no room music

    game.Tap(kPlayButton);
    game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
    game.Frames(60);
    EXPECT_EQ(GamePlay::instance(*game)->currentRoomId(), 2) << "the run goes on in its saved room";
    ASSERT_TRUE(bg->audioSource);
    AudioSource* tune = bg->audioSource.get();
    EXPECT_TRUE(tune->isPlaying());
    EXPECT_TRUE(tune->loop());
    EXPECT_NE(std::find(bg->bgClips.begin(), bg->bgClips.end(), tune->clip()), bg->bgClips.end());
    EXPECT_FLOAT_EQ(tune->volume(), sm->maxMusicVolume);
    // Played through the manager's pool, so it follows the sound-effects setting.
    EXPECT_NE(std::find_if(sm->asPool.begin(), sm->asPool.end(),
                           [&](const Ref<AudioSource>& s) { return s.get() == tune; }),
              sm->asPool.end());
}

TEST(SoundScenario, ASoundTriggerFromLevelDataPlaysOnceAndScaresThePlayer) {
    GameHarness game(2);
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    game.Tap(kPlayButton);
    game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
    game.Frames(2);
    KeyDriver drive{game};
    Player& player = drive.player();
    auto* sm = game.Find<SoundManager>();
    ASSERT_NE(sm, nullptr);

    DataErrors errors;
    ASSERT_TRUE(game->prefabs().AddTemplate("test/creak", "creak.json", R"({"version": 1, "root": {
        "name": "Creak", "layer": "Trigger",
        "components": [
          {"type": "BoxCollider2D", "isTrigger": true, "size": [0.6, 4]},
          {"type": "SoundTrigger", "clip": "doorUp", "getScared": true, "soundPos": "Spot"}],
        "children": [{"name": "Spot", "position": [0, 2]}]}})",
                                            errors));
    ASSERT_TRUE(errors.empty()) << FormatDataErrors(errors);
    const Vector2 p = player.position();
    GameObject* creak = game->scene().Instantiate(game->prefabs().Get("test/creak"), Vector3{p.x + 2, p.y, 0},
                                                  &player.currentRoom()->transform());
    ASSERT_NE(creak, nullptr);
    const AudioClipPtr clip = game->GetSystem<AudioSystem>()->GetClip("doorUp");

    const int scaresBefore = player.scaredCount();
    drive.HoldUntil(
        true, false, false, false, [&] { return PlayingClip(*sm, clip) != nullptr; }, 3);
    AudioSource* heard = PlayingClip(*sm, clip);
    ASSERT_NE(heard, nullptr);
    EXPECT_TRUE(heard->spatial());
    EXPECT_EQ(heard->transform().position(), Vector3(p.x + 2, p.y + 2, 0));
    drive.Wait(0.2f);
    EXPECT_EQ(player.scaredCount(), scaresBefore + 1);

    // Walking through it again plays nothing more.
    drive.HoldUntil(
        false, true, false, false, [&] { return player.position().x < p.x; }, 3);
    drive.HoldUntil(
        true, false, false, false, [&] { return player.position().x > p.x + 3; }, 3);
    EXPECT_EQ(player.scaredCount(), scaresBefore + 1);
}

}  // namespace
}  // namespace sh::test
