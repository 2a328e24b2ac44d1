// The shipped rooms' lights: a broken bulb stays broken across a quit and continue, and a minute of lightning
// (twenty seconds) recorded frame by frame stays within three flashes a second, with reduce flashing only
// soft pulses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "player/Player.h"
#include "rooms/FlashSafety.h"
#include "rooms/LightBulb.h"
#include "rooms/Room.h"
#include "rooms/Weather.h"
#include "rooms/Windows.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

class LightsScenario : public ::testing::Test {
protected:
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.Tap({480, 370});                          // play or continue
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    // The first room of the run for which `want` holds becomes current, the player in the middle of it.
    template <class Pred>
    Room& EnterFirst(Pred want) {
        for (int id = 0; id < 16; ++id) {
            if (id > 0) gp().CheckNextRoomSpawned(id - 1);  // groups may hold a single room
            Room* r = gp().GetRoom(id);
            if (!r || !want(*r)) continue;
            while (gp().currentRoomId() < id) {
                gp().CheckNextRoomSpawned(gp().currentRoomId());
                gp().GoToNextRoom();
            }
            const Vector3 o = r->transform().position();
            player().SetPos({o.x, o.y - 3.75f});
            game.Frames(3);
            return *r;
        }
        ADD_FAILURE() << "no such room in the first sixteen";
        return *gp().GetRoom(0);
    }
    // Mean luminance (0..255) of each quarter of the frame just drawn: a flash over a quarter of the screen
    // shows in at least one of them.
    std::array<double, 4> QuarterLuminance() {
        std::array<double, 4> sum{};
        SDL_Surface* s = game->GetSystem<Display>()->offscreenSurface();
        if (!s) return sum;
        for (int y = 0; y < s->h; y += 3) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; x += 3) {
                const std::uint32_t p = row[x];  // ARGB
                sum[(y * 2 / s->h) * 2 + x * 2 / s->w] +=
                    0.2126 * ((p >> 16) & 255) + 0.7152 * ((p >> 8) & 255) + 0.0722 * (p & 255);
            }
        }
        const double n = ((s->w + 2) / 3 / 2.0) * ((s->h + 2) / 3 / 2.0);
        for (double& q : sum) q /= n;
        return sum;
    }
    // Plays `seconds` of a storm with a strike every 1.5 s; counts frames whose mean luminance jumps up by
    // more than `threshold` over the frame before, and the most such jumps within any one second.
    void RecordStorm(float seconds, double threshold, int& flashes, int& worstSecond) {
        Weather* weather = game->scene().FindObjectOfType<Weather>();
        ASSERT_NE(weather, nullptr);
        const int frames = static_cast<int>(seconds * 60);
        std::vector<int> jumps;
        std::array<double, 4> last{};
        for (int f = 0; f < frames; ++f) {
            if (f % 90 == 0) weather->ThunderStrike();
            weather->strikeDelay = 100;  // only the strikes above
            game.Frames(1);
            const std::array<double, 4> l = QuarterLuminance();
            double rise = 0;
            for (int q = 0; q < 4; ++q) rise = std::max(rise, l[q] - last[q]);
            if (f > 0 && rise > threshold) jumps.push_back(f);
            if (f == 0) rise = 0;  // the first frame has nothing to compare with
            maxRise = std::max(maxRise, rise);
            last = l;
        }
        flashes = static_cast<int>(jumps.size());
        worstSecond = 0;
        for (std::size_t i = 0; i < jumps.size(); ++i) {
            int n = 0;
            for (std::size_t j = i; j < jumps.size() && jumps[j] < jumps[i] + 60; ++j) ++n;
            worstSecond = std::max(worstSecond, n);
        }
    }

    GameHarness game{11};
    double maxRise = 0;
};

TEST_F(LightsScenario, ABrokenBulbStaysBrokenAcrossQuitAndContinue) {
    Play();
    Room& room = EnterFirst([](Room& r) { return r.roomId() > 0 && !r.lightBulbs.empty(); });
    const int id = room.roomId();
    LightBulb& bulb = *room.lightBulbs.front();
    ASSERT_TRUE(bulb.isOn());
    const float x = bulb.transform().position().x;
    room.DestroyLight(1, x - 1, x + 1);
    EXPECT_FALSE(bulb.isOn());
    room.GoDark(true);  // switching does not mend it
    room.GoDark(false);
    EXPECT_FALSE(bulb.isOn());
    gp().SaveStatus();
    game.Restart();
    Play();
    EXPECT_EQ(gp().playButtonText(), "continue");
    Room* again = gp().GetRoom(id);
    ASSERT_NE(again, nullptr);
    LightBulb& restored = *again->lightBulbs.front();
    EXPECT_TRUE(restored.thisStatus->circuitBreak);
    EXPECT_FALSE(restored.isOn());
    game.Frames(10);
    EXPECT_EQ(restored.lightSource->color.a, 0.f);
    // A flicker lights it for a moment; afterwards it is dark again.
    again->LightFlashing(2);
    game.Frames(30);
    again->LightFlashing(0);
    game.Frames(20);
    EXPECT_EQ(restored.lightSource->color.a, 0.f);
}

TEST_F(LightsScenario,
       TwentySecondsOfLightningFlashesAtMostThreeTimesASecondAndOnlyPulsesWithReduceFlashing) {
    // A rise of the mean luminance (of 255) of a quarter of the screen from one frame to the next that counts
    // as a flash: far below what the guideline calls a flash, so that every strike is counted.
    constexpr double kJump = 0.5;
    struct Case {
        bool reduce;
        int minFlashes, maxFlashes;
    } cases[] = {{false, 10, 60}, {true, 0, 0}};
    for (const Case& c : cases) {
        flash::SetReduceFlashing(*game, c.reduce);
        if (&c == &cases[0]) {
            Play();
            EnterFirst([](Room& r) { return r.windows().size() >= 2; });
        }
        // The last strike of the case before ends first: a strike keeps the setting it started with.
        game->scene().FindObjectOfType<Weather>()->Restart();
        game.Frames(60);
        int flashes = 0, worst = 0;
        maxRise = 0;
        RecordStorm(20, kJump, flashes, worst);
        EXPECT_GE(flashes, c.minFlashes) << (c.reduce ? "reduced" : "normal") << ", largest rise " << maxRise;
        EXPECT_LE(flashes, c.maxFlashes) << (c.reduce ? "reduced" : "normal");
        EXPECT_LE(worst, 3) << (c.reduce ? "reduced" : "normal");
    }
}

}  // namespace
}  // namespace sh::test
