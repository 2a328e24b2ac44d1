// The component lifecycle and activation semantics the game's behaviour relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

struct Recorder : Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void Update() override { log->push_back(tag + ".Update"); }
    void FixedUpdate() override { log->push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { log->push_back(tag + ".LateUpdate"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

using Log = std::vector<std::string>;

TEST(Lifecycle, OrderThroughEnableDisableAndDestroy) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* go = e->scene().CreateGameObject("a");
    go->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));

    log.clear();
    e.Frames(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    go->SetActive(false);
    e.Frames(1);
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnEnable"}));  // no second Awake or Start

    log.clear();
    Ref<GameObject> ref(go);
    e->scene().Destroy(go);
    EXPECT_FALSE(ref);         // gone at once for Ref holders...
    EXPECT_TRUE(log.empty());  // ...but removed at the end of the frame
    e.Frames(1, 0.001f);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(e->scene().roots().empty());
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* parent = e->scene().CreateGameObject("p");
    parent->SetActive(false);
    GameObject* child = e->scene().CreateGameObject("c", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    e.Frames(2);
    EXPECT_TRUE(log.empty());  // no Update while inactive

    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    rec->SetEnabled(false);
    log.clear();
    e.Frames(1, 0.001f);
    EXPECT_TRUE(log.empty());  // disabled: no Start, no Update
    rec->SetEnabled(true);
    e.Frames(1, 0.001f);
    EXPECT_EQ(log, (Log{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, InstantiateWakesTreeAfterBuildingAndNamesClone) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    Prefab prefab{"Room", [&](GameObject& root) {
                      root.AddComponent<Recorder>(&log, "root");
                      GameObject* kid = root.scene().CreateGameObject("Lamp", &root.transform());
                      kid->AddComponent<Recorder>(&log, "lamp");
                      log.push_back("built");
                  }};
    GameObject* clone = e->scene().Instantiate(prefab, Vector3{3, 4, 0});
    EXPECT_EQ(clone->name, "Room(Clone)");
    EXPECT_EQ(log, (Log{"built", "root.Awake", "root.OnEnable", "lamp.Awake", "lamp.OnEnable"}));
    EXPECT_EQ(clone->transform().position(), (Vector3{3, 4, 0}));
    ASSERT_NE(clone->transform().Find("Lamp"), nullptr);
}

TEST(Lifecycle, DestroyedParentTakesChildrenAndRefsReadEmpty) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* parent = e->scene().CreateGameObject("p");
    GameObject* child = e->scene().CreateGameObject("c", &parent->transform());
    Ref<Recorder> rec(child->AddComponent<Recorder>(&log, "c"));
    e->scene().Destroy(child);  // both in one frame: no double removal
    e->scene().Destroy(parent);
    EXPECT_FALSE(rec);
    e.Frames(1, 0.001f);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(e->scene().FindObjectOfType<Recorder>(), nullptr);
}

TEST(Lifecycle, ChildMovedOutOfADestroyedParentSurvives) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* room = e->scene().CreateGameObject("room");
    GameObject* next = e->scene().CreateGameObject("next room");
    GameObject* monster = e->scene().CreateGameObject("monster", &room->transform());
    GameObject* eyes = e->scene().CreateGameObject("eyes", &monster->transform());
    GameObject* lamp = e->scene().CreateGameObject("lamp", &room->transform());
    GameObject* vase = e->scene().CreateGameObject("vase", &room->transform());
    Ref<Recorder> m(monster->AddComponent<Recorder>(&log, "monster"));
    Ref<Recorder> eye(eyes->AddComponent<Recorder>(&log, "eyes"));
    Ref<Recorder> l(lamp->AddComponent<Recorder>(&log, "lamp"));
    Ref<Recorder> v(vase->AddComponent<Recorder>(&log, "vase"));
    e.Frames(1);
    log.clear();

    Destroy(room);
    EXPECT_FALSE(m);
    monster->transform().SetParent(&next->transform());  // the monster follows the player out
    Destroy(vase);                                       // destroyed itself: moving it does not save it
    vase->transform().SetParent(&next->transform());
    EXPECT_TRUE(m);
    EXPECT_TRUE(eye);
    EXPECT_TRUE(m->isActiveAndEnabled());
    EXPECT_FALSE(v);
    e.Frames(1, 0.001f);

    EXPECT_TRUE(m);
    EXPECT_TRUE(eye);
    EXPECT_FALSE(l);
    EXPECT_FALSE(v);
    EXPECT_EQ(monster->parent(), next);
    EXPECT_EQ(next->children().size(), 1u);
    EXPECT_EQ(log, (Log{"monster.Update", "eyes.Update", "monster.LateUpdate", "eyes.LateUpdate",
                        "lamp.OnDisable", "lamp.OnDestroy", "vase.OnDisable", "vase.OnDestroy"}));
}

TEST(Lifecycle, DestroyedComponentIsNoLongerActiveAndEnabledAtOnce) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* a = e->scene().CreateGameObject("a");
    auto* self = a->AddComponent<Recorder>(&log, "self");
    GameObject* b = e->scene().CreateGameObject("b");
    auto* withObject = b->AddComponent<Recorder>(&log, "withObject");
    Destroy(self);
    Destroy(b);
    EXPECT_FALSE(self->isActiveAndEnabled());
    EXPECT_FALSE(withObject->isActiveAndEnabled());
    e.Frames(1, 0.001f);
    EXPECT_EQ(log, (Log{"self.Awake", "self.OnEnable", "withObject.Awake", "withObject.OnEnable",
                        "self.OnDisable", "self.OnDestroy", "withObject.OnDisable", "withObject.OnDestroy"}));
}

// Fast motion (a time scale above 1) still gets one physics step per 0.02 s of game time, up to a bound.
TEST(Lifecycle, FixedStepsKeepUpWithTheTimeScale) {
    struct Steps : Component {
        int count = 0;
        void FixedUpdate() override { ++count; }
    };
    const struct {
        float timeScale, frameSeconds;
        int frames, expected;
    } cases[] = {
        {1, 1 / 30.f, 60, 100}, {2, 1 / 30.f, 60, 200}, {4, 1 / 30.f, 60, 400}, {4, 0.1f, 10, 200},
        {0.5f, 0.1f, 10, 25},   {0, 0.1f, 10, 0},       {4, 5.f, 3, 60},  // a stall: each frame is held to
                                                                          // the longest step, so no spiral
    };
    for (const auto& c : cases) {
        test::TestEngine e;
        auto* steps = e->scene().CreateGameObject("body")->AddComponent<Steps>();
        e->time().SetTimeScale(c.timeScale);
        e.Frames(c.frames, c.frameSeconds);
        EXPECT_NEAR(steps->count, c.expected, 1)
            << "time scale " << c.timeScale << ", frame " << c.frameSeconds;
    }
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
    Log log;  // outlives the engine, whose teardown still reports to it
    test::TestEngine e;
    GameObject* a = e->scene().CreateGameObject("a");
    a->AddComponent<Recorder>(&log, "a");
    GameObject* b = e->scene().CreateGameObject("b");
    auto* rb = b->AddComponent<Recorder>(&log, "b");
    a->SetActive(false);
    EXPECT_EQ(e->scene().FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(e->scene().FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST(Transform, ReparentKeepsWorldPositionAngleAndScale) {
    test::TestEngine e;
    GameObject* a = e->scene().CreateGameObject("a");
    a->transform().SetLocalPosition({10, 2, 0});
    a->transform().SetLocalScale({2, 2, 1});
    a->transform().SetLocalEulerAngles({0, 0, 90});
    GameObject* b = e->scene().CreateGameObject("b");
    b->transform().SetLocalPosition({1, 1, 0});
    b->transform().SetParent(&a->transform(), true);
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    EXPECT_NEAR(b->transform().eulerAngles().z, 0, 1e-4);
    // Local values now live in the parent's rotated, scaled frame: (1,1) is (-9,-1) from the parent,
    // which its 90 degree turn and scale 2 map to (-0.5, 4.5).
    EXPECT_NEAR(b->transform().localPosition().x, -0.5f, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().y, 4.5f, 1e-5);

    b->transform().SetParent(nullptr, false);  // keeps local values
    EXPECT_NEAR(b->transform().position().x, -0.5f, 1e-5);
    EXPECT_EQ(e->scene().roots().size(), 2u);
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

struct PauseProbe : Component {
    std::vector<bool>* seen;
    explicit PauseProbe(std::vector<bool>* s) : seen(s) {}
    void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

struct BaseSystem : EngineSystem {};
struct DerivedSystem : BaseSystem {};

// A system looked for before it is there (a cache made on first use, a manager added late) is found once it
// is added, by its own type and by a base of it; a miss is not remembered past the next system.
TEST(Lifecycle, ASystemLookedForBeforeItIsAddedIsFoundOnceAdded) {
    test::TestEngine e;
    EXPECT_EQ(e->GetSystem<DerivedSystem>(), nullptr);
    EXPECT_EQ(e->GetSystem<BaseSystem>(), nullptr);
    EXPECT_EQ(e->GetSystem<BaseSystem>(), nullptr);  // asked twice: now from what the engine remembers
    auto& added = e->AddSystem<DerivedSystem>();
    EXPECT_EQ(e->GetSystem<DerivedSystem>(), &added);
    EXPECT_EQ(e->GetSystem<BaseSystem>(), &added);
    auto& base = e->AddSystem<BaseSystem>();
    EXPECT_EQ(e->GetSystem<BaseSystem>(), &base);  // its own type before a derived one
}

struct PauseSystem : EngineSystem {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST(Lifecycle, GoingToTheBackgroundTellsComponentsAndSystemsOnceAndSavesSettings) {
    std::vector<bool> seen;
    test::TestEngine e;
    auto& sys = e->AddSystem<PauseSystem>();
    e->scene().CreateGameObject("a")->AddComponent<PauseProbe>(&seen);
    e->prefs().SetInt("music", 0);
    e->SetPaused(true);
    e->SetPaused(true);                // focus lost and minimised: one pause
    EXPECT_FALSE(e->prefs().dirty());  // written before the app may be killed in the background
    e->SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(sys.seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace sh
