// Timed sequences: countdown semantics, nesting, and stopping with the host.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Runs small coroutines on a component and checks, by exact frame numbers, when each one resumes,
// ends or is stopped. StartSequence runs a body at once up to its first wait; after that, the body
// moves on only as the test engine steps frames. The bodies leave their trace in steps and
// resumedAt, which the tests read between batches of frames. A test reads a handle through the
// host that started it.
struct Host : Component {
    int steps = 0;
    // Stays -1 until a wait has ended, so no real frame number can be mistaken for "not resumed".
    std::int64_t resumedAt = -1;
    Task WaitScaled(float s) {
        co_await Seconds(s);
        resumedAt = time().frameCount();
    }
    Task WaitReal(float s) {
        co_await RealSeconds(s);
        resumedAt = time().frameCount();
    }
    Task Counting() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Task Inner(int add) {
        co_await Frames(2);
        steps += add;
    }
    Task Outer() {
        co_await Inner(10);
        // Starts in the same frame in which the first Inner ends, so the two waits of 2 frames end
        // at frames 2 and 4 with no frame lost between them.
        co_await Inner(100);
        resumedAt = time().frameCount();
    }
    Task StopsItself(SequenceHandle* self) {
        ++steps;
        co_await NextFrame{};
        // The handle is read through a pointer because it does not exist yet while StartSequence
        // runs the first part of the body. Only after the first wait has the caller stored it.
        StopSequence(*self);
        ++steps;  // the body runs on until its next wait...
        co_await NextFrame{};
        ++steps;  // ...and is never resumed after it
    }
};

struct Fixture {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // next two are made from this engine's scene.
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("host");
    Host* host = go->AddComponent<Host>();
};

TEST(Sequence, SecondsCountsScaledTimeFromTheNextFrame) {
    // At 0.02 s a frame, 0.1 s is over on the fifth frame after the one that started the wait.
    Fixture f;
    f.host->StartSequence(f.host->WaitScaled(0.1f));
    f.e.Frames(4, 0.02f);
    EXPECT_EQ(f.host->resumedAt, -1);
    f.e.Frames(1, 0.02f);
    EXPECT_EQ(f.host->resumedAt, 5);
}

TEST(Sequence, SecondsStopsAtTimeScaleZeroWhileRealSecondsGoesOn) {
    Fixture f;
    f.e->time().SetTimeScale(0);
    f.host->StartSequence(f.host->WaitScaled(0.05f));
    f.e.Frames(100, 0.02f);
    EXPECT_EQ(f.host->resumedAt, -1);
    EXPECT_EQ(f.e->fixedStepsLastFrame(), 0);

    Fixture g;
    g.e->time().SetTimeScale(0);
    g.host->StartSequence(g.host->WaitReal(0.05f));
    g.e.Frames(3, 0.02f);
    EXPECT_EQ(g.host->resumedAt, 3);

    f.e->time().SetTimeScale(1);
    f.e.Frames(3, 0.02f);
    // The 100 frames at scale 0 raised the frame count but took nothing off the wait. Three frames
    // of 0.02 s then make 0.06 s, the first sum past 0.05 s, hence 100 + 3.
    EXPECT_EQ(f.host->resumedAt, 103);
}

TEST(Sequence, ZeroSecondsResumesOnTheNextFrame) {
    Fixture f;
    f.host->StartSequence(f.host->WaitScaled(0));
    EXPECT_EQ(f.host->resumedAt, -1);
    f.e.Frames(1);
    EXPECT_EQ(f.host->resumedAt, 1);
}

TEST(Sequence, NestedTasksRunInsideOneSequence) {
    Fixture f;
    SequenceHandle h = f.host->StartSequence(f.host->Outer());
    f.e.Frames(2);
    EXPECT_EQ(f.host->steps, 10);
    EXPECT_TRUE(f.host->IsSequenceRunning(h));
    f.e.Frames(2);
    EXPECT_EQ(f.host->steps, 110);
    EXPECT_EQ(f.host->resumedAt, 4);
    EXPECT_FALSE(f.host->IsSequenceRunning(h));
}

TEST(Sequence, DeactivatingTheParentStopsAChildsSequences) {
    test::TestEngine e;
    GameObject* parent = e->scene().CreateGameObject("p");
    GameObject* child = e->scene().CreateGameObject("c", &parent->transform());
    auto* host = child->AddComponent<Host>();
    SequenceHandle h = host->StartSequence(host->Counting());
    e.Frames(3);
    // One step at the start, before any frame, and one for each of the 3 frames.
    EXPECT_EQ(host->steps, 4);
    parent->SetActive(false);
    EXPECT_FALSE(host->IsSequenceRunning(h));
    parent->SetActive(true);
    e.Frames(3);
    EXPECT_EQ(host->steps, 4);  // a stopped sequence does not come back with its host
    // Disabling only the component keeps its sequences, as the object is still active.
    host->StartSequence(host->Counting());
    host->SetEnabled(false);
    e.Frames(2);
    // The new sequence adds 1 at its start and 2 over the frames: 4 + 1 + 2.
    EXPECT_EQ(host->steps, 7);
}

TEST(Sequence, DestroyStopsSequencesAndASequenceMayStopItself) {
    Fixture f;
    SequenceHandle h = f.host->StartSequence(f.host->Counting());
    f.e->scene().Destroy(f.go);
    EXPECT_FALSE(f.host->IsSequenceRunning(h));
    f.e.Frames(2);
    // Counted after frames have run, so a stopped sequence must also have left the engine's list
    // by then.
    EXPECT_EQ(f.e->sequences().RunningCount(), 0u);

    Fixture g;
    SequenceHandle self;
    self = g.host->StartSequence(g.host->StopsItself(&self));
    g.e.Frames(3);
    EXPECT_EQ(g.host->steps, 2);
    EXPECT_FALSE(g.host->IsSequenceRunning(self));
}

TEST(Sequence, InvokeRunsAfterTheDelayOnce) {
    Fixture f;
    int calls = 0;
    f.host->Invoke([&calls] { ++calls; }, 0.05f);
    f.e.Frames(2, 0.02f);
    EXPECT_EQ(calls, 0);
    // Seven frames make 0.14 s, almost three times the delay, so a call that repeated would show
    // up as a count above 1.
    f.e.Frames(5, 0.02f);
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, StartOnInactiveHostIsRefusedWithALogLine) {
    Fixture f;
    f.go->SetActive(false);
    SequenceHandle h = f.host->StartSequence(f.host->Counting(), "walk");
    EXPECT_FALSE(h.valid());
    EXPECT_TRUE(f.e->log().Contains("sequence walk not started"));
}

}  // namespace
}  // namespace sh
