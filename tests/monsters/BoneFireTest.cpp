// The bone fire on the shipped game: it burns a player who stands in it a fixed number of times a second,
// one burn per interval however many bodies stand in it; a hidden player does not burn, nor does a player
// elsewhere while a monster stands in the flames; it kills, names itself on the death screen and goes out.
#include "monsters/PlacedMonster.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "monsters/Bonefine.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "ui/CaptionLine.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

class BoneFireTest : public PlayingGameTest {
protected:
    // The shipped fire piece, lit at `at` in the player's room.
    Bonefine* LightFire(Vector2 at) {
        GameObject* made = game->scene().Instantiate(game->prefabs().Get("pieces/bone_fire"),
                                                     Vector3{at.x, at.y, 0}, &room().transform());
        return made ? made->GetComponent<Bonefine>() : nullptr;
    }
};

TEST_F(BoneFireTest, ItBurnsAPlayerInTheOpenOncePerIntervalAndSparesAHiddenOne) {
    struct Case {
        const char* name;
        bool playerInFire;
        bool hidden;
        bool monsterInFire;
        bool burns;
    };
    const Case cases[] = {
        {"stands in it", true, false, false, true},
        {"stands in it with a monster", true, false, true, true},
        {"hidden in it", true, true, false, false},
        {"a monster in it, the player elsewhere", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        const Vector2 p = player().position();
        const Vector2 at = c.playerInFire ? p : Vector2{p.x + 5, p.y};
        if (c.hidden) player().Hide(true);
        if (c.monsterInFire) MonsterBody(game, room(), at);
        Bonefine* fire = LightFire(at);
        ASSERT_NE(fire, nullptr);
        // Just short of a second: the first burn at once, then one every 1/hitPerSec s.
        Seconds(0.95f);
        const float burns = c.burns ? std::ceil(0.95f * static_cast<float>(fire->def.hitPerSec)) : 0;
        EXPECT_FLOAT_EQ(player().currentHealth(), 100 - fire->def.damage * burns);
    }
}

TEST_F(BoneFireTest, ItCracklesKillsNamesItselfAndGoesOut) {
    SoundManager& sound = *game.Find<SoundManager>();
    sound.SetCaptions(true);
    auto crackling = [&] {
        for (const auto& s : sound.asPool)
            if (s && s->isPlaying() && s->loop() && s->clip() && s->clip()->name() == "loSuoiChay")
                return true;
        return false;
    };
    ASSERT_FALSE(crackling());
    Bonefine* fire = LightFire(player().position());
    ASSERT_NE(fire, nullptr);
    Seconds(0.1f);
    EXPECT_TRUE(crackling()) << "the caption's crackle is heard";
    EXPECT_EQ(game.Find<CaptionLine>()->shown(), fire->def.caption) << "its first burn, captioned";
    ASSERT_GT(fire->def.damage, 0);
    const float secondsToDie = std::ceil(100 / fire->def.damage) / static_cast<float>(fire->def.hitPerSec);
    Seconds(secondsToDie + 0.5f);
    EXPECT_EQ(player().lastKiller(), EMonster::BoneFire);
    EXPECT_FALSE(fire->gameObject().activeSelf()) << "out once it has killed";
    EXPECT_FALSE(crackling()) << "and silent";
    PepsiUI* ui = game.Find<PepsiUI>();
    ASSERT_TRUE(ui && ui->isOpen());
    EXPECT_NE(ui->NoteOf(EMonster::BoneFire), nullptr);
}

TEST_F(BoneFireTest, WalkingStraightThroughCostsAFewBurnsNotALife) {
    // The shipped fire, crossed at full walking pace by keys; each burn makes the player flinch to a stop.
    const Vector2 p = player().position();
    Bonefine* fire = LightFire({p.x + 3, p.y});
    ASSERT_NE(fire, nullptr);
    game.HoldKey(SDL_SCANCODE_D, 180);
    EXPECT_GT(player().position().x, p.x + 5) << "through and out the other side";
    EXPECT_LT(player().currentHealth(), 100);
    EXPECT_GE(player().currentHealth(), 100 - 3 * fire->def.damage);
}

}  // namespace
}  // namespace sh::test
