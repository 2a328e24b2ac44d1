// The black hand on the shipped game: it sweeps its line across the floor for ever, turning at both ends;
// a player's touch sets off its grab and the blow kills - even one who hid in between - while a hidden
// player or another monster's body sets nothing off; the death screen names it; its record is the room's
// own and a continued run rebuilds it sweeping at its saved place.
#include "monsters/PlacedMonster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "monsters/BlackHand.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "ui/CaptionLine.h"

namespace sh::test {
namespace {

class BlackHandTest : public PlayingGameTest {
protected:
    // A hand from the kind's own template, standing at `at` in `r`, as the room's placed hands are made.
    BlackHand* PlaceHand(Room& r, Vector2 at) {
        PrefabRef* tpl = gp().GetMonsterTemplate(EMonster::BlackHand);
        if (!tpl) return nullptr;
        GameObject* made = game->scene().Instantiate(tpl->prefab, &r.transform());
        auto* hand = made ? made->GetComponent<BlackHand>() : nullptr;
        if (!hand) return nullptr;
        hand->SetPos(at);
        hand->Init(r, nullptr);
        r.AddMonsterRecord(hand->status);
        return hand;
    }
    // The lowest and highest point the hand reaches in `seconds`, and whether its x ever moved.
    struct Sweep {
        float lo = 1e9f, hi = -1e9f;
        bool xMoved = false;
    };
    Sweep Watch(BlackHand& hand, float seconds) {
        Sweep w;
        const float x = hand.position().x;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            game.Frames(1);
            w.lo = std::min(w.lo, hand.position().y);
            w.hi = std::max(w.hi, hand.position().y);
            w.xMoved = w.xMoved || std::abs(hand.position().x - x) > 1e-4f;
        }
        return w;
    }
};

TEST_F(BlackHandTest, ItSweepsItsLineForEverAndItsEndsFollowATrapRoom) {
    struct Case {
        const char* name;
        bool trapRoom;
        float fromY, toY;  // above the room's own height in a trap room
        bool sweeps;       // reaches both ends; otherwise it stays within a hair of where it stood
    };
    const Case cases[] = {
        {"a main room", false, -5.1f, -2.35f, true},
        {"a trap room, far below the main rooms", true, -5.1f, -2.35f, true},
        {"its ends the wrong way round", false, -2.35f, -5.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        Room* r = &room();
        if (c.trapRoom) {
            ASSERT_FALSE(gp().instantiatedTrapRooms().empty());
            r = gp().instantiatedTrapRooms().front().get();
            r->Enable();
        }
        const float roomY = r->transform().position().y;
        // Well away from the player, so that nothing sets its grab off.
        const float x = player().position().x + 9;
        PrefabRef* tpl = gp().GetMonsterTemplate(EMonster::BlackHand);
        ASSERT_NE(tpl, nullptr) << "the run names the hand's template";
        GameObject* made = game->scene().Instantiate(tpl->prefab, &r->transform());
        auto* hand = made->GetComponent<BlackHand>();
        hand->def.fromY = c.fromY;
        hand->def.toY = c.toY;
        const float startY = roomY - 3.7f;
        hand->SetPos({x, startY});
        hand->Init(*r, nullptr);
        const Sweep w = Watch(*hand, 9);
        EXPECT_FALSE(w.xMoved) << "a fixed vertical line";
        if (c.sweeps) {
            EXPECT_NEAR(w.lo, roomY + c.fromY, 0.1f);
            EXPECT_NEAR(w.hi, roomY + c.toY, 0.1f);
        } else {
            EXPECT_LT(w.hi - w.lo, 0.2f) << "it turns on every frame";
        }
        EXPECT_EQ(hand->status->currentState, EMonsterState::idle);
    }
}

TEST_F(BlackHandTest, ATouchInTheOpenKillsAtTheBlowAndNothingElseSetsItOff) {
    struct Case {
        const char* name;
        bool hiddenBefore;    // hidden in the hand's line before it comes by
        bool hideAfterTouch;  // hides between the touch and the blow
        bool otherBody;       // a monster's body stands in the line instead of the player
        bool dies;
    };
    const Case cases[] = {
        {"stands in its line", false, false, false, true},
        {"touches it and hides before the blow", false, true, false, true},
        {"hidden while it passes", true, false, false, false},
        {"another monster in its line, the player far off", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        const Vector2 p = player().position();
        const Vector2 inLine = c.otherBody ? Vector2{p.x + 6, p.y} : p;
        game.Find<SoundManager>()->SetCaptions(true);
        if (c.otherBody) MonsterBody(game, room(), inLine);
        if (c.hiddenBefore) player().Hide(true);
        BlackHand* hand = PlaceHand(room(), {inLine.x, room().transform().position().y - 2.4f});
        ASSERT_NE(hand, nullptr);
        MonsterStateMachine& sm = *hand->stateMachine;
        bool grabbed = false;
        for (int f = 0; f < 8 * 60 && player().lastKiller() == EMonster::None; ++f) {
            game.Frames(1);
            const auto& playing = sm.skeleton ? sm.skeleton->state().current() : nullptr;
            const bool attacking = playing && playing->animationName() == "attack";
            if (attacking && !grabbed) {
                grabbed = true;
                Snap("blackhand_grab");
                EXPECT_EQ(game.Find<CaptionLine>()->shown(), hand->monsterData.caption)
                    << "its lunge, captioned";
                if (c.hideAfterTouch) player().Hide(true);
            }
        }
        EXPECT_EQ(grabbed, c.dies);
        EXPECT_EQ(player().lastKiller() == EMonster::BlackHand, c.dies);
        if (!c.dies) {
            EXPECT_EQ(player().currentHealth(), 100);
            continue;
        }
        ExpectDeathScreenOf(EMonster::BlackHand);
        EXPECT_EQ(player().lastKiller(), EMonster::BlackHand) << "a second blow changes nothing";
    }
}

TEST_F(BlackHandTest, ItsRecordIsTheRoomsOwnAndAContinuedRunRebuildsItSweeping) {
    const Vector2 p = player().position();
    BlackHand* hand = PlaceHand(room(), {p.x + 7, room().transform().position().y - 3.7f});
    ASSERT_NE(hand, nullptr);
    Seconds(1);
    const auto record = hand->status;
    EXPECT_EQ(record->monsterType, EMonster::BlackHand);
    EXPECT_EQ(record->currentState, EMonsterState::idle);
    const float savedX = hand->position().x;
    const int roomId = ContinueTheRun();
    BlackHand* back = game.Find<BlackHand>();
    ASSERT_NE(back, nullptr) << "rebuilt from the saved record";
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    EXPECT_NEAR(back->position().x, savedX, 1e-3f);
    EXPECT_EQ(RecordsOf(*back->currentRoom, EMonster::BlackHand), 1);
    const Sweep w = Watch(*back, 6);
    EXPECT_GT(w.hi - w.lo, 2.5f) << "it sweeps as before, between its template's ends";
}

}  // namespace
}  // namespace sh::test
