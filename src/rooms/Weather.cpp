/*
 * Times the lightning and plays each strike as a sequence of window flashes followed by thunder.
 * Update counts strikeDelay down and calls ThunderStrike, which draws the flashes in advance and
 * hands them to the thunderStrike sequence. Restart stops that sequence but leaves the countdown
 * running.
 */
#include "rooms/Weather.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/AudioSource.h"
#include "rooms/FlashSafety.h"
#include "rooms/Room.h"
#include "rooms/Windows.h"

namespace sh {

void Weather::Update() {
    // A delay of 0 or less means none is drawn yet, at the start as well as after a strike.
    if (strikeDelay <= 0) {
        strikeDelay = sky.Range(7.f, 15.f);
        return;
    }
    strikeDelay -= time().deltaTime();
    if (strikeDelay <= 0) ThunderStrike();
}

void Weather::Restart() {
    StopSequence(runningStrike);
    runningStrike = {};
}

void Weather::ThunderStrike() {
    const int n = sky.Range(1, 4);
    std::vector<float> strengths;
    for (int i = 0; i < n; ++i) strengths.push_back(sky.Range(0.3f, 0.5f));
    const int angleId = sky.Range(0, 3);
    ++strikes;
    runningStrike = StartSequence(thunderStrike(angleId, std::move(strengths)), "thunderStrike");
}

Task Weather::thunderStrike(int angleId, std::vector<float> strengths) {
    GameRun* gp = GameRun::instance(engine());
    PlayerHands* p = gp ? gp->hands() : nullptr;
    // The room is fixed here: the flashes stay with it even if the player walks on.
    Ref<Room> room = p ? p->currentRoom().get() : nullptr;
    const bool soft = flash::ReduceFlashing(engine());
    for (std::size_t i = 0; i < strengths.size(); ++i) {
        if (Room* r = room.get())
            for (auto& w : r->windows())
                if (w)
                    w->ThunderStrike(angleId, soft ? strengths[i] * flash::kReducedStrength : strengths[i],
                                     soft);
        // A few frames between flashes, never fewer than a third of a second from flash to flash.
        int frames = sky.Range(5, 10);
        float gap = 0;
        // Both limits must be met: at 60 frames a second, 7 frames last only about 0.12 s, so the
        // wait goes on until kMinGap is reached.
        while (frames > 0 || gap < flash::kMinGap) {
            co_await NextFrame{};
            gap += time().deltaTime();
            --frames;
        }
    }
    const float t = sky.Range(0.f, 1.f);
    co_await Seconds{t};
    Room* r = room.get();
    if (!r || r->windows().empty() || !gp) co_return;
    SoundManager* sm = SoundManager::instance(engine());
    AudioSource* thunder = sm ? sm->PlayRndSfx(0, 1, gp->gameData().thunders) : nullptr;
    // Thunder at once (t = 0) plays at 1.0, thunder after a full second at 0.75.
    lastThunderVolume = (2 - t) * 0.25f + 0.5f;
    if (thunder) thunder->SetVolume(lastThunderVolume);
}

}  // namespace sh
