// A fault in one component's callback is logged with where it happened, and the frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Walks a component through its whole life while one chosen callback throws, and checks that the
// rest of the scene keeps running and the log names the fault. Each hook gets a fresh engine, a
// component that fails in that hook alone, and a healthy counter behind it that shows whether the
// frame was cut short. A second test does the same for sequences: one whose wait condition throws
// must end without stopping its neighbour on the same component.
enum class Hook { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy };

struct Faulty : Component {
    Hook hook;
    explicit Faulty(Hook h) : hook(h) {}
    void Throw(Hook h) {
        // Update hooks throw again on each frame they run, the others only when their moment
        // comes; one logged line is enough for the check.
        if (h == hook) throw std::runtime_error("broken lamp wire");
    }
    void Awake() override { Throw(Hook::Awake); }
    void OnEnable() override { Throw(Hook::OnEnable); }
    void Start() override { Throw(Hook::Start); }
    void FixedUpdate() override { Throw(Hook::FixedUpdate); }
    void Update() override { Throw(Hook::Update); }
    void LateUpdate() override { Throw(Hook::LateUpdate); }
    void OnDisable() override { Throw(Hook::OnDisable); }
    void OnDestroy() override { Throw(Hook::OnDestroy); }
};

struct Counter : Component {
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

TEST(CallbackFaults, AThrowingCallbackIsLoggedWithItsPlaceAndTheFrameGoesOn) {
    const struct {
        Hook hook;
        const char* name;
    } cases[] = {
        {Hook::Awake, "Awake"},         {Hook::OnEnable, "OnEnable"},
        {Hook::Start, "Start"},         {Hook::FixedUpdate, "FixedUpdate"},
        {Hook::Update, "Update"},       {Hook::LateUpdate, "LateUpdate"},
        {Hook::OnDisable, "OnDisable"}, {Hook::OnDestroy, "OnDestroy"},
    };
    for (const auto& c : cases) {
        test::TestEngine e;
        GameObject* room = e->scene().CreateGameObject("Room");
        GameObject* lamp = e->scene().CreateGameObject("Lamp", &room->transform());
        lamp->AddComponent<Faulty>(c.hook);
        // Registered after the faulty one, so it runs after it in every phase.
        auto* after = e->scene().CreateGameObject("Other")->AddComponent<Counter>();
        // Frames of 0.02 s hold a fixed step each, without which the FixedUpdate case might never
        // throw.
        e.Frames(3, 0.02f);
        // Switching off and on again is what reaches OnDisable while the lamp still lives.
        lamp->SetActive(false);
        lamp->SetActive(true);
        e.Frames(1, 0.02f);
        // Removal waits for the end of a frame, so OnDestroy needs the one that follows.
        Destroy(lamp);
        e.Frames(1, 0.02f);
        // 3 + 1 + 1 frames: a fault that broke off a frame would leave the counter short.
        EXPECT_EQ(after->updates, 5) << c.name;
        EXPECT_EQ(after->lateUpdates, 5) << c.name;
        EXPECT_TRUE(
            e->log().Contains(std::string(c.name) + " of Faulty on Room/Lamp failed: broken lamp wire"))
            << c.name << ": " << (e->log().Lines().empty() ? "" : e->log().Lines().back());
    }
}

TEST(CallbackFaults, AThrowingWaitConditionEndsOnlyItsOwnSequence) {
    struct Host : Component {
        int ticks = 0;
        bool failedOnce = false;
        Task Broken() {
            co_await Until([]() -> bool { throw std::runtime_error("no such door"); });
            ++ticks;  // never reached
        }
        Task Steady() {
            for (;;) {
                co_await NextFrame();
                ++ticks;
            }
        }
    };
    test::TestEngine e;
    auto* host = e->scene().CreateGameObject("Door")->AddComponent<Host>();
    SequenceHandle broken = host->StartSequence(host->Broken(), "Broken");
    host->StartSequence(host->Steady(), "Steady");
    e.Frames(4);
    EXPECT_FALSE(host->IsSequenceRunning(broken));
    // Both sequences share this counter: Steady adds one a frame, so a Broken that ran on past its
    // wait would make it 5.
    EXPECT_EQ(host->ticks, 4);
    EXPECT_TRUE(e->log().Contains("sequence Broken failed: no such door"));
}

}  // namespace
}  // namespace sh
