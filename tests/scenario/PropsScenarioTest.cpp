// The shipped rooms' props, reached by keys: the vase knocked down and the fireplace put out by walking past
// them, both kept so across a quit and continue; the television paying ten coins of 25 for a rewarded ad
// watched to its end, and nothing for one closed early; the eye following the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/UserData.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/ParticleEmitter.h"
#include "player/Player.h"
#include "rooms/EyeWall.h"
#include "rooms/LoHoa.h"
#include "rooms/LoSuoi.h"
#include "rooms/Mp3Player.h"
#include "rooms/Room.h"
#include "rooms/TV.h"
#include "run/GamePlay.h"
#include "scenario/KeyDriver.h"
#include "services/HouseAdProvider.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

// With STILLHOUSE_SCREENS_PNG set to a folder, the props are written there to look at.
void Snap(GameHarness& game, const char* name) {
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind. A
    // picture that can't be saved fails the test but lets it go on, since the check is an EXPECT.
    if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
        EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
    }
}

// Null when the room holds no T, which is how EnterRoomWith passes over a room. The tests
// dereference the result only after EnterRoomWith has found such a room.
template <class T>
T* PropIn(Room& room) {
    return room.gameObject().GetComponentInChildren<T>(true);
}

class PropsScenario : public ::testing::Test {
protected:
    // Used for a new game and again after Restart, since one tap position serves both play and
    // continue. The ASSERT leaves only this function, so a start error is recorded but the calling
    // test runs on.
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.Tap({480, 370});  // play or continue
        game.Frames(2);
    }
    GamePlay& gp() { return drive.gp(); }
    int Coins() { return GameManager::instance(*game)->userData()->coin; }
    // Makes the first room of the run holding a T current, the player at its left end by the back wall; null
    // when none of the first eighty rooms holds one.
    template <class T>
    Room* EnterRoomWith() {
        // The search begins at room 0 on every call, wherever the player is, so a second prop may
        // be found behind the first. Each room is asked for from the one before it, so that it can
        // exist by the time GetRoom looks for it.
        for (int id = 0; id < 80; ++id) {
            gp().CheckNextRoomSpawned(id - 1);
            Room* r = gp().GetRoom(id);
            if (!r || !PropIn<T>(*r)) continue;
            // Forward, the next room is asked for before each step into it. If the run already
            // stands further on, the second loop steps back: from room 7 to a prop in room 3 takes
            // four GoToPrevRoom calls.
            while (gp().currentRoomId() < id) {
                gp().CheckNextRoomSpawned(gp().currentRoomId());
                gp().GoToNextRoom();
            }
            while (gp().currentRoomId() > id) gp().GoToPrevRoom(false);
            // The player is put down relative to the room's origin, so the same offsets fit a room
            // anywhere along the run.
            const Vector3 o = r->transform().position();
            drive.player().SetPos({o.x - 6.5f, o.y - 2.8f});
            game.Frames(3);
            return r;
        }
        return nullptr;
    }
    // Walks by keys along the floor to `dx` right of the prop.
    void WalkPast(const Component& prop, float dx) {
        // Only x comes from the prop; the player's own height is kept. The result of the walk is
        // not checked here, so a walk that falls short shows up in the caller's expectations.
        const Vector3 at = prop.transform().position();
        drive.WalkTo({at.x + dx, drive.player().position().y}, 0.2f);
    }

    // Must stay declared before drive, which is built from it: members are constructed in
    // declaration order.
    GameHarness game{5, true};
    KeyDriver drive{game};
};

TEST_F(PropsScenario, VaseAndFireplaceChangeOnceWhenWalkedPastAndStaySoAfterContinue) {
    Play();
    Room* vaseAt = EnterRoomWith<LoHoa>();
    ASSERT_NE(vaseAt, nullptr) << "no vase in the run";
    Room& vaseRoom = *vaseAt;
    // Kept as a number so that the vase can be looked up afresh in the restarted game, where
    // references taken before Restart no longer serve.
    const int vaseRoomId = vaseRoom.roomId();
    LoHoa& vase = *PropIn<LoHoa>(vaseRoom);
    GameObject& visual = vase.GraphicsTransform().gameObject();
    ASSERT_TRUE(visual.activeInHierarchy());
    WalkPast(vase, 0.1f);
    EXPECT_TRUE(vase.thisStatus->interacted) << "knocked down";
    game.Frames(8);
    Snap(game, "vase_falling");
    // Waits for the landing, but at most 60 frames, so a vase that never lands fails the next
    // check instead of hanging the test.
    for (int f = 0; f < 60 && visual.activeSelf(); ++f) game.Frames(1);
    EXPECT_FALSE(visual.activeSelf()) << "shattered on landing";
    game.Frames(3);
    Snap(game, "vase_shattered");
    ASSERT_NE(vase.breakPS.get(), nullptr);
    EXPECT_GT(vase.breakPS->particleCount(), 0) << "shards fly";
    WalkPast(vase, 1.5f);
    WalkPast(vase, -1.5f);  // back past it: nothing more happens
    EXPECT_FALSE(visual.activeSelf());

    Room* fireAt = EnterRoomWith<LoSuoi>();
    ASSERT_NE(fireAt, nullptr) << "no fireplace in the run";
    Room& fireRoom = *fireAt;
    const int fireRoomId = fireRoom.roomId();
    LoSuoi& fire = *PropIn<LoSuoi>(fireRoom);
    ASSERT_TRUE(fire.on) << "it burns when the room is shown";
    EXPECT_TRUE(fire.lightSource->gameObject().activeSelf());
    EXPECT_TRUE(fire.audioSource && fire.audioSource->isPlaying()) << "it crackles";
    Snap(game, "fireplace_burning");
    // The first pass goes left to right and puts the fire out; the later one to 1.5 left of it
    // crosses back, which would relight a fire that merely toggled.
    WalkPast(fire, 1.5f);
    EXPECT_FALSE(fire.on) << "it goes out";
    Snap(game, "fireplace_out");
    EXPECT_FALSE(fire.lightSource->gameObject().activeSelf());
    for (auto& f : fire.fireObjs) EXPECT_FALSE(f->activeSelf());
    EXPECT_FALSE(fire.audioSource) << "and falls silent";
    WalkPast(fire, -1.5f);
    EXPECT_FALSE(fire.on) << "it never toggles back";

    // The save has to come before Restart, because the continued game is expected to know both
    // changes from it.
    gp().SaveStatus();
    game.Restart();
    Play();
    EXPECT_EQ(gp().playButtonText(), "continue");
    LoHoa& vaseAgain = *PropIn<LoHoa>(*gp().GetRoom(vaseRoomId));
    EXPECT_TRUE(vaseAgain.triggered);
    EXPECT_FALSE(vaseAgain.GraphicsTransform().gameObject().activeSelf()) << "a fallen vase stays gone";
    EXPECT_EQ(vaseAgain.breakPS->particleCount(), 0) << "without shattering again";
    LoSuoi& fireAgain = *PropIn<LoSuoi>(*gp().GetRoom(fireRoomId));
    EXPECT_TRUE(fireAgain.triggered);
    EXPECT_FALSE(fireAgain.on) << "a put-out fire stays out";
    EXPECT_FALSE(fireAgain.lightSource->gameObject().activeSelf());
}

TEST_F(PropsScenario, TelevisionPaysTenCoinsOf25ForAnAdWatchedToTheEndAndNothingForOneClosedEarly) {
    Play();
    Room* at = EnterRoomWith<TV>();
    ASSERT_NE(at, nullptr) << "no TV in the first rooms";
    Room& room = *at;
    TV& tv = *PropIn<TV>(room);
    EXPECT_TRUE(tv.audioSource && tv.audioSource->isPlaying()) << "static noise";
    const Vector3 tvAt = tv.transform().position();
    ASSERT_TRUE(drive.WalkTo({tvAt.x, tvAt.y - 0.5f}, 0.3f));
    drive.Wait(0.3f);
    ASSERT_EQ(drive.player().currentFurniture().get(), &tv) << "the prompt offers the television";
    HouseAdProvider* house = HouseAdProvider::Of(*game);

    // The unpaid case runs first, so the second also shows that an ad closed early leaves the
    // television usable. Ten coins of 25 make the 250 expected for a full watch.
    struct Case {
        const char* what;
        float watchSeconds;
        int paid;
    } cases[] = {{"closed early", 1.5f, 0}, {"watched to the end", 5.4f, TV::kRewardCoins * TV::kCoinValue}};
    for (const Case& c : cases) {
        // Read anew for each case, so the difference below is what this one ad paid.
        const int before = Coins();
        drive.Press(SDL_SCANCODE_E);
        // Looks for the card every 0.05 seconds, for at most 3 seconds, and the watching time is
        // counted from when it is seen.
        for (int i = 0; i < 60 && house->cardUnit().empty(); ++i) drive.Wait(0.05f);
        ASSERT_FALSE(house->cardUnit().empty()) << c.what << ": a rewarded ad shows";
        drive.Wait(c.watchSeconds);
        house->CloseCard();
        // The two waits add up to 3 seconds after closing; they are split so that the picture is
        // taken partway, before the coins are counted.
        drive.Wait(0.45f);
        Snap(game, c.paid ? "tv_paying" : "tv_no_pay");
        drive.Wait(2.55f);
        EXPECT_EQ(Coins() - before, c.paid) << c.what;
        EXPECT_TRUE(tv.CanInteract()) << c.what << ": usable again";
        EXPECT_TRUE(tv.audioSource && tv.audioSource->isPlaying()) << c.what << ": static again";
    }
    EXPECT_EQ(drive.player().currentFurniture().get(), &tv) << "the prompt comes back after the payout";
}

TEST_F(PropsScenario, EyeFollowsThePlayerAboutItsRoom) {
    Play();
    Room* at = EnterRoomWith<EyeWall>();
    ASSERT_NE(at, nullptr) << "no EyeWall in the first rooms";
    Room& room = *at;
    EyeWall& eye = *PropIn<EyeWall>(room);
    const float eyeX = eye.transform().position().x;
    // side is the sign the pupil's x must have: with the player at -0.8 a pupil at x -0.1 gives
    // -0.1 * -1 = 0.1, which passes. Going right, left, right makes the pupil cross over both
    // ways.
    struct Case {
        float dx;  // where the player walks, from the eye
        float side;
    } cases[] = {{3, 1}, {-0.8f, -1}, {6, 1}};
    for (const Case& c : cases) {
        drive.player().SetPos({eyeX + c.dx, drive.player().position().y});
        game.Frames(2);
        const Vector3 pupil = eye.ball->transform().localPosition();
        EXPECT_GT(pupil.x * c.side, 0) << "player at " << c.dx;
        EXPECT_LT(pupil.y, 0) << "the player stands below the eye";
        // The sideways reach is radius times xRatio however far off the player stands; the 1e-4
        // allows for float rounding.
        EXPECT_LE(std::abs(pupil.x), eye.radius * eye.xRatio + 1e-4f);
        if (c.dx < 0) {
            Snap(game, "eye_looking_left");
        }
    }
}

TEST_F(PropsScenario, MusicPlayerPlaysInItsRoomAndIsSilentWithSoundEffectsOff) {
    Play();
    Room* at = EnterRoomWith<Mp3Player>();
    ASSERT_NE(at, nullptr) << "no Mp3Player in the first rooms";
    Room& room = *at;
    Mp3Player& radio = *PropIn<Mp3Player>(room);
    ASSERT_TRUE(radio.audioSource && radio.audioSource->isPlaying());
    // Stopping the source by hand brings on the silence between tunes without waiting for one to
    // play out.
    radio.audioSource->Stop();
    game.Frames(2);
    EXPECT_TRUE(radio.audioSource && radio.audioSource->isPlaying())
        << "a stopped tune is followed by another";
    radio.Disable();
    EXPECT_FALSE(radio.audioSource) << "leaving the room stops it";
    // Sound effects go off while the player is disabled, so Enable itself has to respect the
    // setting; the two frames then give a tune the chance to start wrongly.
    SoundManager::instance(*game)->SetSfx(false);
    radio.Enable();
    game.Frames(2);
    EXPECT_FALSE(radio.audioSource) << "silent with sound effects off";
}

}  // namespace
}  // namespace sh::test
