// The sound trigger plays once, where and how its settings say.
#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "audio/SoundTrigger.h"

namespace sh {
namespace {

// The two cases differ in both flags, so each run checks a kind of playback together with whether
// scarePlayer is called.
TEST(SoundTrigger, PlaysOnceAtItsSoundPositionOrFlat) {
    struct Case {
        bool is3d;
        bool getScared;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.is3d ? "positioned" : "flat");
        test::AudioWorld w;
        auto* trigger = w.e->scene().CreateGameObject("trigger")->AddComponent<SoundTrigger>();
        GameObject* spot = w.e->scene().CreateGameObject("spot");
        // The spot is a separate object, so the position check below shows that the sound comes
        // from soundPos.
        spot->transform().SetPosition({4, -3, 0});
        trigger->soundPos = spot;
        trigger->clip = w.Clip("creak");
        trigger->is3d = c.is3d;
        trigger->getScared = c.getScared;
        int scared = 0;
        trigger->scarePlayer.Set([&] { ++scared; });

        trigger->Trigger();
        // The second call must do nothing. The first sound still plays, so a repeat would take
        // another pool source and make the count 2, and scared would reach 2 as well.
        trigger->Trigger();
        int playing = 0;
        AudioSource* used = nullptr;
        for (const auto& s : w.sm->asPool)
            if (s->isPlaying()) ++playing, used = s.get();
        ASSERT_EQ(playing, 1);
        EXPECT_EQ(used->spatial(), c.is3d);
        // Positioned sounds play at full volume and carry 50 units; flat ones play at 0.8.
        EXPECT_FLOAT_EQ(used->volume(), c.is3d ? 1.f : 0.8f);
        if (c.is3d) {
            EXPECT_FLOAT_EQ(used->maxDistance(), 50.f);
            EXPECT_EQ(used->transform().position(), Vector3(4, -3, 0));
        }
        EXPECT_EQ(scared, c.getScared ? 1 : 0);
        EXPECT_TRUE(trigger->triggered);
    }
}

}  // namespace
}  // namespace sh
