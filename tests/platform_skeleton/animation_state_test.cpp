// Track 0: completion, events, time scale, start delay, replacing the animation from a handler.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/AnimationState.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform_skeleton/RigFixture.h"

namespace sh {
namespace {

// Records events and completions of a state as "name@trackTime" strings.
struct Recorder {
    // Events and completions go into one list, so a test can check the order between the two
    // kinds.
    std::vector<std::string> lines;
    // The handlers keep a pointer to this object, so a Recorder must stay where it is for as long
    // as its state is updated.
    explicit Recorder(AnimationState& state) {
        state.onEvent.Add([this](TrackEntry&, const EventKey& key) { lines.push_back(key.name); });
        state.onComplete.Add([this](TrackEntry& e) { lines.push_back("complete:" + e.animationName()); });
    }
};

void Step(AnimationState& state, float dt, int times) {
    for (int i = 0; i < times; ++i) state.Update(dt);
}

TEST(AnimationState, OneShotCompletesOnceAtItsEnd) {
    AnimationState state(test::ArmRig());
    Recorder rec(state);
    auto entry = state.SetAnimation("swing", false);
    // The third step lands on 0.9, so the event keyed there fires in this step while the end at 1
    // is still ahead.
    Step(state, 0.3f, 3);  // 0.9: not yet at the end
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(entry->isComplete());
    // The clock runs on to about 2.4, yet a one-shot may neither complete again nor repeat its
    // events.
    Step(state, 0.3f, 5);  // well past the end
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"a", "b", "complete:swing"}));
    EXPECT_EQ(entry->completions(), 1);
    EXPECT_FLOAT_EQ(entry->animationTime(), 1.f);  // holds the last frame
}

// 3/8 has an exact binary form, so six steps add up to exactly 2.25 and the last one ends right on
// the event at 0.25 of the third pass. A rounded step could fall just short and lose that final
// "a".
TEST(AnimationState, LoopCompletesAtEveryLoopEndAndEventsFireAcrossTheWrap) {
    AnimationState state(test::ArmRig());
    Recorder rec(state);
    auto entry = state.SetAnimation("swing", true);
    // Steps of 3/8 s: the event at 0.9 and the first loop end fall in the step from 0.75 to 1.125; the step
    // from 1.875 to 2.25 holds the second pass's "b", the second end and, on its last instant, the third "a".
    Step(state, 0.375f, 6);
    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"a", "b", "complete:swing", "a", "b", "complete:swing", "a"}));
    // The loop ends at 1 and 2 have been passed, and 2.25 lies 0.25 into the third pass.
    EXPECT_EQ(entry->completions(), 2);
    EXPECT_FLOAT_EQ(entry->animationTime(), 0.25f);
}

// One update from 0 to 2.95 crosses the ends at 1 and 2 and the third pass's events at 2.25 and
// 2.9. They must come out in time order, as if the step had been cut into passes, with no third
// completion because 3 is not reached.
TEST(AnimationState, OneStepSpanningSeveralLoopsFiresEachPass) {
    AnimationState state(test::ArmRig());
    Recorder rec(state);
    state.SetAnimation("swing", true);
    state.Update(2.95f);
    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"a", "b", "complete:swing", "a", "b", "complete:swing", "a", "b"}));
}

TEST(AnimationState, EventsAtTheStartAndTheEndFireOncePerPass) {
    struct Case {
        bool loop;
        float dt;
        int steps;
        std::vector<std::string> expected;
    };
    // An event on the last instant comes before the completion, and the next pass's event at 0
    // comes after it. Eight steps of 0.25 stop exactly at 2, where the second pass ends and the
    // third begins, so the final "start" already belongs to the third. Steps of 0.3 end at 2.1 and
    // never land on a loop end, but must give the same list.
    const Case cases[] = {
        {false, 0.25f, 8, {"start", "end", "complete:edges"}},
        {true, 0.25f, 8, {"start", "end", "complete:edges", "start", "end", "complete:edges", "start"}},
        {true, 0.3f, 7, {"start", "end", "complete:edges", "start", "end", "complete:edges", "start"}},
    };
    for (const Case& c : cases) {
        AnimationState state(test::ArmRig());
        Recorder rec(state);
        state.SetAnimation("edges", c.loop);
        Step(state, c.dt, c.steps);
        EXPECT_EQ(rec.lines, c.expected) << "loop " << c.loop << " dt " << c.dt;
    }
}

// For each event the entry's own handler runs first, then the state's handlers in the order they
// were added. All of them see "a" before any of them sees "b".
TEST(AnimationState, EventPayloadReachesEntryAndStateHandlers) {
    AnimationState state(test::ArmRig());
    auto entry = state.SetAnimation("swing", false);
    std::vector<std::string> order;
    entry->onEvent.Add([&](TrackEntry& e, const EventKey& k) {
        EXPECT_EQ(&e, entry.get());
        if (k.name == "b") {
            EXPECT_EQ(k.intValue, 3);
            EXPECT_FLOAT_EQ(k.floatValue, 0.5f);
            EXPECT_EQ(k.stringValue, "x");
        }
        order.push_back("entry:" + k.name);
    });
    state.onEvent.Add([&](TrackEntry&, const EventKey& k) { order.push_back("state1:" + k.name); });
    state.onEvent.Add([&](TrackEntry&, const EventKey& k) { order.push_back("state2:" + k.name); });
    // One step to 0.95 takes in both events, at 0.25 and 0.9, but not the end.
    state.Update(0.95f);
    EXPECT_EQ(order, (std::vector<std::string>{"entry:a", "state1:a", "state2:a", "entry:b", "state1:b",
                                               "state2:b"}));
}

// At double speed each step of 1/8 s moves the animation 1/4 s, so it completes after 4. A delay
// of 0.5 s adds 4 steps at either speed; if the time scale applied to the delay as well, the
// double-speed case would take 6 steps instead of 8.
TEST(AnimationState, TimeScaleAndStartDelay) {
    struct Case {
        float timeScale, delay;
        int stepsBeforeComplete;  // steps of 1/8 s until the one that completes "swing" (1 s long)
    };
    const Case cases[] = {
        {1, 0, 8},     {2, 0, 4},    {0.5f, 0, 16},
        {1, 0.5f, 12}, {2, 0.5f, 8},  // the delay counts the owner's seconds, not the entry's
        {0, 0, 100},                  // a stopped clock never completes
    };
    for (const Case& c : cases) {
        AnimationState state(test::ArmRig());
        auto entry = state.SetAnimation("swing", false);
        entry->timeScale = c.timeScale;
        entry->delay = c.delay;
        int steps = 0;
        // The limit ends the loop for the stopped clock, which is why that case expects exactly
        // 100.
        while (!entry->isComplete() && steps < 100) {
            state.Update(0.125f);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsBeforeComplete) << "timeScale " << c.timeScale << " delay " << c.delay;
    }
}

// Three quarters of the one-second delay have passed when the pose is applied. The track is still
// at 0, ahead of the first rotation key at 0.2, and the pose takes that key's value of 10 instead
// of waiting for it.
TEST(AnimationState, DelayHoldsTheFirstFrameAndFiresNothing) {
    auto data = test::ArmRig();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec(state);
    auto entry = state.SetAnimation("mixed", false);
    entry->delay = 1;
    Step(state, 0.25f, 3);
    state.Apply(skeleton);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_FLOAT_EQ(entry->trackTime, 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 10);  // first key's value
    // The step crosses the end of the delay, and the part left over must go into the track rather
    // than be lost.
    state.Update(0.5f);                                       // 0.25 s past the delay
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f);
}

TEST(AnimationState, ReplacingFromACompletionHandlerStopsTheOldEntry) {
    AnimationState state(test::ArmRig());
    Recorder rec(state);
    auto hit = state.SetAnimation("swing", true);
    std::shared_ptr<TrackEntry> next;
    // Replaces the animation while Update is still handing out events. The entry's handler runs
    // before the state's, so by the time the Recorder would be told of the completion the old
    // entry is no longer current.
    hit->onComplete.Add([&](TrackEntry&) { next = state.SetAnimation("edges", true); });
    state.Update(1.5f);  // swing completes at 1.0 and is replaced; its later events never fire
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"a", "b"}));  // state handlers skip the replaced entry
    ASSERT_TRUE(next);
    EXPECT_FALSE(hit->isCurrent());
    EXPECT_EQ(state.current(), next);
    state.Update(0.1f);
    // The new animation gets nothing from the step that started it: its event at 0 comes with the
    // following update.
    EXPECT_EQ(rec.lines.back(), "start");
    EXPECT_NEAR(hit->trackTime, 1.5f, 1e-5f);  // replaced entries no longer advance
}

// A failed request still returns an entry, never null, but one that has no animation and is not
// current. Changing its time scale must not touch "swing", which reaches 0.6 at normal speed.
TEST(AnimationState, UnknownAnimationKeepsTheCurrentOneAndLogs) {
    Log log;
    log.SetEcho(false);
    AnimationState state(test::ArmRig(), &log);
    auto swing = state.SetAnimation("swing", true);
    state.Update(0.3f);
    auto bad = state.SetAnimation("flail", false);
    EXPECT_TRUE(log.Contains("arm.json: no animation named 'flail'; 'swing' keeps playing"));
    EXPECT_EQ(state.current(), swing);
    EXPECT_EQ(bad->animation(), nullptr);
    EXPECT_FALSE(bad->isCurrent());
    bad->timeScale = 3;  // callers may still set fields on what they got back
    state.Update(0.3f);
    EXPECT_NEAR(swing->trackTime, 0.6f, 1e-5f);
}

// Covers seconds and time scales that are NaN, negative, infinite or huge. No exact result is
// required, just a finite track time and an animation time within the one-second clip.
TEST(AnimationState, BadClockValuesDoNotCorruptTheTrack) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds, timeScale;
    };
    for (Case c :
         {Case{nan, 1}, Case{-1, 1}, Case{0.1f, nan}, Case{0.1f, -2}, Case{inf, 1}, Case{1e30f, 1}}) {
        AnimationState state(test::ArmRig());
        auto entry = state.SetAnimation("swing", true);
        entry->timeScale = c.timeScale;
        state.Update(c.seconds);
        // The second update starts from whatever the first one left behind, so a bad value that
        // was stored would show up here.
        state.Update(c.seconds);
        EXPECT_TRUE(std::isfinite(entry->trackTime)) << c.seconds << " x " << c.timeScale;
        EXPECT_GE(entry->animationTime(), 0.f);
        EXPECT_LE(entry->animationTime(), 1.f);
    }
}

// With no length, a looping animation would reach its end without limit in any step. It must
// complete a single time and then stay quiet, even though looping was asked for.
TEST(AnimationState, EmptyAnimationCompletesOnceOnItsFirstStep) {
    AnimationState state(test::ArmRig());
    Recorder rec(state);
    auto entry = state.SetAnimation("empty", true);
    Step(state, 0.1f, 5);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete:empty"}));
}

}  // namespace
}  // namespace sh
