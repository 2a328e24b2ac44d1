#pragma once
// A shipped game past its home screen (play pressed, the first room under way), with the run's player and
// room at hand: the starting point of the tests that set a monster loose on the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/RoomStatus.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"
#include "ui/PlayText.h"

namespace sh::test {

// The run goes on room by room, as its doors would take it, to the first room that raises `kind`, and the
// player appears in that room's doorway; that room, or null when the run holds none in its first 120.
inline Room* MoveRunToFirstRoomOf(GamePlay& gp, EMonster kind) {
    for (int i = 0; i < 120 && gp.currentRoom() && gp.currentRoom()->roomMonsterType() != kind; ++i) {
        gp.CheckNextRoomSpawned(gp.currentRoomId());
        gp.GoToNextRoom();
        if (Room* r = gp.currentRoom().get()) gp.player->Appear(*r);
    }
    Room* r = gp.currentRoom().get();
    return r && r->roomMonsterType() == kind ? r : nullptr;
}

// How the home screen's play button is pressed: a finger on it, or the key that presses it.
enum class PlayBy { Tap, Key };

// A picture of the moment, for a look by eye, when STILLHOUSE_SCREENS_PNG names a folder; false only when
// the picture was wanted and could not be saved.
inline bool SnapTheMoment(GameHarness& game, const std::string& name) {
    const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG");
    return !dir || game.Screenshot(std::string(dir) + "/" + name + ".png");
}

class PlayingGameTest : public ::testing::Test {
protected:
    explicit PlayingGameTest(std::uint64_t seed = 3, PlayBy by = PlayBy::Tap) : game(seed), playBy(by) {}
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        if (playBy == PlayBy::Key)
            game.PressPlay();
        else
            game.TapPlay();
        ASSERT_FALSE(player().inputFrozen()) << "play has not started";
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom(); }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60))); }
    // Frames until `done` holds, at most `seconds`; whether it did.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) game.Frames(1);
        return done();
    }
    // Lets the player's room raise a monster of `kind` now, as its trigger would; the monster, or null.
    template <class Kind>
    Kind* SetLooseInRoom(EMonster kind) {
        room().def.roomMonsterType = kind;
        room().CreateRoomMonster();
        return game.Find<Kind>();
    }
    // A new game of the same seed, played again.
    void Replay() {
        game.Restart();
        Play();
    }
    // The run saved as it stands, the game quit and started again on the same saves, and play pressed: the
    // run continued. The id of the room the player was in.
    int ContinueTheRun() {
        gp().SaveStatus();
        const int roomId = room().roomId();
        Replay();
        return roomId;
    }
    // The very record in the room's list, not a copy of it.
    static bool Keeps(const Room& r, const std::shared_ptr<MonsterStatus>& record) {
        const auto& list = r.status()->monsterStatuses;
        return std::find(list.begin(), list.end(), record) != list.end();
    }
    static int RecordsOf(const Room& r, EMonster kind) {
        const auto& list = r.status()->monsterStatuses;
        return static_cast<int>(std::count_if(list.begin(), list.end(),
                                              [&](const auto& m) { return m && m->monsterType == kind; }));
    }
    // The death screen is up, and three seconds on it tells the first note of the monster that killed.
    void ExpectDeathScreenOf(EMonster killer) {
        PepsiUI* ui = game.Find<PepsiUI>();
        ASSERT_TRUE(ui && ui->isOpen()) << "the death screen";
        Seconds(3);
        ASSERT_TRUE(ui->playText);
        const DedNote* note = ui->NoteOf(killer);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(ui->playText->content, note->notes1.front());
    }
    void Snap(const std::string& name) { EXPECT_TRUE(SnapTheMoment(game, name)); }

    GameHarness game;
    PlayBy playBy;
};

}  // namespace sh::test
