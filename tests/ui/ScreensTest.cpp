// The death screen, the settings panel and the pause screen in the real game, shipped data and all, with
// the ads switched off (the bridge then grants rewards and closes interstitials at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/GameTypes.h"
#include "core/SaveLoadSystem.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/PrefabLibrary.h"
#include "platform/Selectable.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "player/Player.h"
#include "run/GamePlay.h"
#include "services/GameConfig.h"
#include "support/GameHarness.h"
#include "ui/FocusNav.h"
#include "ui/PauseUI.h"
#include "ui/PepsiUI.h"
#include "ui/PlayText.h"
#include "ui/SettingSwitches.h"
#include "ui/SettingsUI.h"
#include "ui/UIAppear.h"

namespace sh::test {
namespace {

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

struct Game {
    GameHarness game;
    Game() {
        EXPECT_EQ(game.startError(), "");
        game.Frames(2);
    }
    PepsiUI& death() { return *game.Find<PepsiUI>(); }
    SettingsUI& settings() { return *game.Find<PauseUI>()->panel; }
    Player& player() { return *GamePlay::instance(*game)->player; }
    void Seconds(float s) { game.Frames(static_cast<int>(s * 60)); }
    void Play() {
        game.PressPlay();
        ASSERT_TRUE(SettingsUI::InPlay(*game));
    }
    // Dies and taps through the notes until the buttons show; the note first typed is returned.
    std::string DieAndWaitForButtons(EMonster killer) {
        player().GetHit(500, 1, killer);
        Seconds(2.1f);
        const std::string first = death().playText ? death().playText->content : "";
        for (int i = 0; i < 200 && !Shown(death().btnsParent.get()); ++i) {
            game.Tap({20, 20});
            Seconds(0.1f);
        }
        EXPECT_TRUE(Shown(death().btnsParent.get()));
        return first;
    }
};

TEST(ShippedDeathNotes, EveryMonsterKindHasTwoOrMoreNotesInBothLists) {
    Game g;
    const PepsiUI& ui = g.death();
    for (int k = 1; k <= static_cast<int>(EMonster::BoneFire); ++k) {
        const auto kind = static_cast<EMonster>(k);
        const DedNote* n = ui.NoteOf(kind);
        ASSERT_NE(n, nullptr) << NameOf(kind);
        EXPECT_GE(n->notes1.size(), 2u) << NameOf(kind);
        EXPECT_GE(n->notes2.size(), 2u) << NameOf(kind);
    }
}

// The note list follows how often the kind has killed before, and the count goes up once the notes are over.
TEST(DeathScreen, NotesFollowTheKindsKillCountWhichOutlivesRuns) {
    Game g;
    g.Play();
    const DedNote& rush = *g.death().NoteOf(EMonster::RoomMonster_Rush);
    struct Case {
        int before;
        bool firstList, secondList;  // which list the first note may come from
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{5, true, true}}) {
        g.death().SetDeadCount(EMonster::RoomMonster_Rush, c.before);
        const std::string note = g.DieAndWaitForButtons(EMonster::RoomMonster_Rush);
        EXPECT_TRUE((c.firstList && note == rush.notes1[0]) || (c.secondList && note == rush.notes2[0]))
            << "after " << c.before << " deaths: " << note;
        EXPECT_EQ(g.death().deadCount(EMonster::RoomMonster_Rush), c.before + 1);
        EXPECT_EQ(g.death().deadCount(EMonster::Spider), 0) << "counted per kind";
        g.death()._Replay();
        g.Seconds(3.2f);
        g.Play();
    }
    EXPECT_EQ((*g.game).prefs().GetInt("dedcauseRoomMonster_Rush"), 6);
}

// A press in the first two seconds changes nothing; a kind without notes shows the buttons after 2 s + 2 s.
TEST(DeathScreen, NoPressSkipsTheFirstWaitAndAKindWithoutNotesStillOffersTheChoice) {
    Game g;
    g.Play();
    g.death().dedNotes.erase(std::remove_if(g.death().dedNotes.begin(), g.death().dedNotes.end(),
                                            [](const DedNote& n) { return n.monster == EMonster::Spider; }),
                             g.death().dedNotes.end());
    g.player().GetHit(500, 1, EMonster::Spider);
    for (int i = 0; i < 10; ++i) {
        g.game.Tap({20, 20});
        g.Seconds(0.15f);
    }
    EXPECT_FALSE(Shown(g.death().btnsParent.get()));
    g.Seconds(2.6f);
    EXPECT_TRUE(Shown(g.death().btnsParent.get()));
    EXPECT_EQ(g.death().deadCount(EMonster::Spider), 0) << "only a note set that was shown counts";
}

// Revives per run follow the remote limit; a revive saves the run where the player stood; a replay gives
// the allowance back and starts a new run at home.
TEST(DeathScreen, RevivesPerRunFollowTheRemoteLimitAndAReplayRestoresThem) {
    for (int limit : {0, 1, 2}) {
        Game g;
        GameConfig(*g.game).SetReviveableCount(limit);
        g.Play();
        int revives = 0;
        for (int death = 0; death <= limit; ++death) {
            g.DieAndWaitForButtons(EMonster::RoomMonster_Halt);
            EXPECT_EQ(Shown(g.death().reviveBtn.get()), death < limit)
                << "limit " << limit << " death " << death;
            if (!Shown(g.death().reviveBtn.get())) break;
            g.death()._Revive();
            g.death()._Revive();  // a second press while the first is carried out counts for nothing
            g.Seconds(3.2f);
            ++revives;
            EXPECT_FALSE(g.player().pepsi());
            EXPECT_TRUE(SaveLoadSystem::HasKey(*g.game, GamePlay::kStatusKey)) << "saved after the revive";
        }
        EXPECT_EQ(revives, limit);
        EXPECT_EQ(g.death().reviveCount, limit);
        g.death()._Revive();  // refused: no revive left
        g.Seconds(0.5f);
        EXPECT_FALSE(g.death().choosed);
        g.death()._Replay();
        g.Seconds(3.2f);
        EXPECT_FALSE(g.death().isOpen());
        EXPECT_EQ(g.death().reviveCount, 0);
        EXPECT_TRUE(Shown(GamePlay::instance(*g.game)->playBtn.get())) << "a new run waits at home";
        EXPECT_EQ(GamePlay::instance(*g.game)->playButtonText(), "play");
    }
}

// While paused, game time stands still and the player cannot move, yet the panel pops in and closes in real
// time; closing it by any way gives game time back.
TEST(PauseScreen, StopsGameTimeWhileThePanelAnimatesInRealTime) {
    Game g;
    g.Play();
    SettingsUI& panel = g.settings();
    for (SDL_Scancode closeBy : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        g.game.HoldKey(SDL_SCANCODE_ESCAPE, 1);
        ASSERT_TRUE(Shown(&panel.gameObject()));
        EXPECT_EQ(panel.labelText->text, "PAUSED");
        EXPECT_TRUE(Shown(panel.homeBtn.get()));
        const double gameTime = (*g.game).time().time();
        const float x = g.player().position().x;
        g.game.HoldKey(SDL_SCANCODE_D, 30);
        EXPECT_EQ((*g.game).time().time(), gameTime);
        EXPECT_EQ(g.player().position().x, x);
        Transform* box = panel.transform().Find("Box");
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->localScale().x, 1, 0.01f) << "popped in while paused";
        g.game.HoldKey(closeBy, 1);
        g.Seconds(0.4f);
        EXPECT_FALSE(Shown(&panel.gameObject())) << "closed in real time";
        EXPECT_EQ((*g.game).time().timeScale(), 1);
    }
    // Losing focus in play pauses; at home it only opens by the corner button, as the settings.
    (*g.game).SetPaused(true);
    (*g.game).SetPaused(false);
    g.game.Frames(1);
    EXPECT_TRUE(Shown(&panel.gameObject()));
    panel._goHome();
    g.Seconds(1.1f);
    EXPECT_FALSE(Shown(&panel.gameObject())) << "home is reached under the cover";
    EXPECT_EQ((*g.game).time().timeScale(), 1);
    g.game.HoldKey(SDL_SCANCODE_ESCAPE, 1);
    EXPECT_FALSE(Shown(&panel.gameObject())) << "no pause at home";
    GamePlay::instance(*g.game)->_OpenSetting();
    g.game.Frames(1);
    EXPECT_EQ(panel.labelText->text, "SETTINGS");
    EXPECT_FALSE(Shown(panel.homeBtn.get()));
    EXPECT_EQ((*g.game).time().timeScale(), 1);
}

// Every switch and slider writes its setting, and after a restart of the game the panel shows what was set.
TEST(SettingsPanel, WhatIsSetShowsAgainAfterARestart) {
    GameHarness game;
    auto open = [&game] {
        game.Frames(2);
        GamePlay::instance(*game)->_OpenSetting();
        game.Frames(2);
        return game.Find<PauseUI>()->panel.get();
    };
    SettingsUI* panel = open();
    ASSERT_NE(panel, nullptr);
    for (Toggle* t : panel->gameObject().GetComponentsInChildren<Toggle>()) t->SetIsOn(false);
    // Each tap switch flips from its default (on for the sound manager's, off for reduce flashing and
    // captions); what it was flipped to must come back.
    std::vector<bool> flipped;
    for (OnOffSetting* s : panel->gameObject().GetComponentsInChildren<OnOffSetting>()) {
        s->_click();
        flipped.push_back(s->on);
    }
    for (Slider* s : panel->gameObject().GetComponentsInChildren<Slider>()) s->SetValue(40);
    game.Restart();
    panel = open();
    SoundManager& sound = *SoundManager::instance(*game);
    EXPECT_FALSE(sound.sfx());
    EXPECT_FALSE(sound.music());
    EXPECT_FALSE(sound.vibration());
    EXPECT_FALSE(sound.notifi());
    EXPECT_FALSE(sound.fixedJoystick());
    EXPECT_EQ(sound.musicVolume(), 40);
    EXPECT_EQ(sound.sfxVolume(), 40);
    for (Toggle* t : panel->gameObject().GetComponentsInChildren<Toggle>()) EXPECT_FALSE(t->isOn());
    const auto switches = panel->gameObject().GetComponentsInChildren<OnOffSetting>();
    ASSERT_EQ(switches.size(), flipped.size());
    for (std::size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ(Shown(switches[i]->onObj.get()), flipped[i]) << i;
    EXPECT_TRUE(ReadSetting(*game, ESetting::REDUCE_FLASHING));
    EXPECT_TRUE(ReadSetting(*game, ESetting::CAPTIONS));
    for (Slider* s : panel->gameObject().GetComponentsInChildren<Slider>()) EXPECT_EQ(s->value(), 40);
}

TEST(SettingsPanel, LoudnessScalesEffectsAndTheMusicsFullVolume) {
    GameHarness game;
    game.Frames(2);
    SoundManager& sound = *SoundManager::instance(*game);
    const float full = sound.maxMusicVolume;
    sound.SetSfxVolume(50);
    sound.SetMusicVolume(25);
    AudioSource* s = sound.PlaySfx(GamePlay::instance(*game)->gameData().clickClip, 0, 0.8f);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_FLOAT_EQ(sound.maxMusicVolume, full * 0.25f);
    sound.SetMusicVolume(250);  // out of range: kept within 0..100
    EXPECT_EQ(sound.musicVolume(), 100);
    EXPECT_FLOAT_EQ(sound.maxMusicVolume, full);
}

// Keys reach every shown control of each screen, the focused one wears the frame, and Enter presses it.
TEST(FocusNavigation, KeysReachEveryControlOfTheDeathScreenAndTheSettingsPanel) {
    Game g;
    g.Play();
    g.DieAndWaitForButtons(EMonster::RoomMonster_Seek);
    g.game.HoldKey(SDL_SCANCODE_ESCAPE, 1);  // no pause over the death screen
    EXPECT_FALSE(Shown(&g.settings().gameObject()));
    struct Screen {
        const char* name;
        FocusNav* nav;
        SDL_Scancode step;
        std::size_t controls;
    };
    FocusNav* deathNav = g.death().btnsParent->GetComponent<FocusNav>();
    for (const Screen& sc : {Screen{"death", deathNav, SDL_SCANCODE_RIGHT, 2}}) {
        ASSERT_NE(sc.nav, nullptr) << sc.name;
        const auto all = sc.nav->Controls();
        EXPECT_EQ(all.size(), sc.controls) << sc.name;
        std::vector<Selectable*> reached;
        for (std::size_t i = 0; i < all.size(); ++i) {
            g.game.HoldKey(sc.step, 1);
            reached.push_back(sc.nav->focused());
            EXPECT_TRUE(Shown(sc.nav->frame.get())) << sc.name;
            EXPECT_EQ(sc.nav->frame->transform().parent(), &sc.nav->focused()->transform()) << sc.name;
        }
        EXPECT_EQ(reached, all) << sc.name;
    }
    // On "replay" (the second), Enter chooses it.
    g.game.PressPlay();
    g.Seconds(3.2f);
    EXPECT_FALSE(g.death().isOpen());

    // The settings panel at home: every switch, slider and button; the slider moves by a tenth; Enter does
    // not start the run under the panel.
    GamePlay::instance(*g.game)->_OpenSetting();
    g.game.Frames(2);
    FocusNav* nav = g.settings().gameObject().GetComponentInChildren<FocusNav>();
    ASSERT_NE(nav, nullptr);
    const auto all = nav->Controls();
    EXPECT_EQ(all.size(), 11u) << "3 toggles, 2 tap switches, 2 sliders, 2 more tap switches, controls, back";
    std::vector<Selectable*> reached;
    for (std::size_t i = 0; i < all.size(); ++i) {
        g.game.HoldKey(SDL_SCANCODE_DOWN, 1);
        reached.push_back(nav->focused());
    }
    EXPECT_EQ(reached, all);
    for (int i = 0; i < 4; ++i)
        g.game.HoldKey(SDL_SCANCODE_UP,
                       1);  // from "back" over controls, captions, flashing to the effects slider
    auto* slider = dynamic_cast<Slider*>(nav->focused());
    ASSERT_NE(slider, nullptr);
    g.game.HoldKey(SDL_SCANCODE_LEFT, 1);
    EXPECT_EQ(SoundManager::instance(*g.game)->sfxVolume(), 90);
    g.game.HoldKey(SDL_SCANCODE_UP, 1);
    g.game.HoldKey(SDL_SCANCODE_UP, 1);  // the fixed joystick tap switch
    g.game.PressPlay();
    EXPECT_FALSE(SoundManager::instance(*g.game)->fixedJoystick());
    EXPECT_FALSE(SettingsUI::InPlay(*g.game)) << "Enter on the panel did not press play";
}

TEST(DeathNotesData, ABadNoteSetIsReportedWithItsPlace) {
    GameHarness game;
    struct Case {
        const char* notes;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"monster": "Nobody", "notes1": ["a"]}])", "dedNotes: [0]: monster"},
        {R"([{"monster": "Spider", "notes1": [""]}])", "dedNotes: [0]: notes1: [0]: expected a note"},
        {R"([{"notes1": ["a"]}])", "dedNotes: [0]: monster: missing"},
        {R"([{"monster": "Spider", "notes": ["a"]}])", "dedNotes: [0]: notes: unknown key"},
        {R"([{"monster": "Spider"}, {"monster": "Spider"}])", "Spider has two note sets"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"version": 1, "root": {"name": "D", "components": [)") +
                                 R"({"type": "PepsiUI", "dedNotes": )" + c.notes + "}]}}";
        DataErrors errors;
        (*game).prefabs().AddTemplate("bad", "bad.json", text, errors);
        (*game).prefabs().Resolve(errors);
        ASSERT_FALSE(errors.empty()) << c.notes;
        const std::string first = FormatDataError(errors[0]);
        EXPECT_EQ(errors[0].file, "bad.json") << first;
        EXPECT_NE(first.find(c.message), std::string::npos) << first;
    }
}

}  // namespace
}  // namespace sh::test
