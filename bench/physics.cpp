// Cost of one fixed physics step of three rooms' worth of content (about 100 static colliders, 30 of them
// trigger areas, a player body and 10 monster bodies), through our PhysicsWorld and as a bare Box2D step of
// the same bodies. The ratio benchmark times both alternately in one run and reports the medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GridGraph.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"

namespace sh {
namespace {

// Three 20-unit-wide rooms are built side by side in a headless engine, where a player and ten
// monsters bounce about, and the benchmarks time parts of one step of that scene. A full step sets
// the velocities, runs the physics, then makes the overlap, line and path queries on the new
// positions. BareWorld copies its bodies out of the Box2D world of a finished scene, so the scene
// has to be built first; after that the two worlds run independently. Each benchmark builds its
// own scene, so nothing carries over from one to the next.
constexpr float kStep = 0.02f;
constexpr int kMonsters = 10;

// Enter, stay and exit add to one count, so a body resting in an area keeps adding with each stay
// call. BM_StepRatio sums the counts at the end.
class TriggerCounter : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++count; }
    void OnTriggerStay2D(Collider2D&) override { ++count; }
    void OnTriggerExit2D(Collider2D&) override { ++count; }
    int count = 0;
};

// Speeds that bounce each mover between x bounds, the same for both worlds.
struct Mover {
    Vector2 velocity;
    float minX, maxX;
    // Sets the sign of the speed instead of flipping it, so a mover still outside its bound on the
    // next step keeps heading back. With minX 1 and speed -3, x = 0.9 gives +3; one 0.02 s step
    // later x is 0.96, still below 1, and the speed stays +3 where a flip would send it out again.
    // The turned velocity is kept for later calls.
    Vector2 Next(Vector2 at) {
        if (at.x < minX) velocity.x = std::fabs(velocity.x);
        if (at.x > maxX) velocity.x = -std::fabs(velocity.x);
        if (at.y < -3.5f) velocity.y = std::fabs(velocity.y);
        if (at.y > 3.5f) velocity.y = -std::fabs(velocity.y);
        return velocity;
    }
};

class Scene3Rooms {
public:
    Scene3Rooms() {
        folder = std::filesystem::temp_directory_path() / "stillhouse-bench-physics";
        std::filesystem::create_directories(folder);
        EngineOptions o;
        o.headless = true;
        o.echoLog = false;
        o.dataDir = folder.string();
        engine = std::make_unique<Engine>(o);
        // The systems come before Build, which looks up every layer number through physics.
        physics = &engine->AddSystem<PhysicsWorld>(*engine);
        grid = &engine->AddSystem<GridGraph>(*engine);
        Build();
        grid->obstacleMask = physics->GetMask({"Obstacle", "Wall", "Furniture"});
        // 120 by 20 cells of 0.5 make 60 by 10 units, the size of the three rooms in a row, and
        // {20, 0} is the middle room's origin. A change to the room count or width in Build needs
        // a change here too.
        grid->SetGrid({20, 0}, 120, 20, 0.5f);
        grid->Scan();
        wallsMask = physics->GetMask({"Obstacle", "Wall"});
        monsterMask = physics->GetMask({"Monster"});
        everything = LayerMask::All();
    }
    ~Scene3Rooms() {
        // The engine goes before its data folder is deleted. The error_code overload keeps a
        // failed delete from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    GameObject* Child(GameObject* room, const char* name, Vector2 local, const char* layer) {
        GameObject* o = engine->scene().CreateGameObject(name, &room->transform());
        o->transform().SetLocalPosition(local);
        o->layer = physics->settings().NameToLayer(layer);
        return o;
    }
    // Adds a collider but no Rigidbody2D, which is what sets these boxes apart from the player and
    // monsters. Only trigger boxes get a counter.
    void StaticBox(GameObject* room, const char* name, Vector2 at, Vector2 size, const char* layer,
                   bool trigger) {
        GameObject* o = Child(room, name, at, layer);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        if (trigger) counters.push_back(o->AddComponent<TriggerCounter>());
    }

    // Each room gets 6 wall pieces, 7 furniture, 6 obstacles, 4 items and 10 triggers: 33 boxes,
    // 99 over the three rooms. Positions are local to the room, so an item at x 2 in the third
    // room stands at 42.
    void Build() {
        for (int r = 0; r < 3; ++r) {
            GameObject* room = engine->scene().CreateGameObject("room");
            room->transform().SetPosition({20.f * r, 0});
            rooms.push_back(room);
            StaticBox(room, "wall", {0, 4.75f}, {20, 0.5f}, "Wall", false);
            StaticBox(room, "wall", {0, -4.75f}, {20, 0.5f}, "Wall", false);
            // Side walls with a doorway (y -1..1) into the next room.
            for (float side : {-9.75f, 9.75f}) {
                StaticBox(room, "wall", {side, 3}, {0.5f, 4}, "Wall", false);
                StaticBox(room, "wall", {side, -3}, {0.5f, 4}, "Wall", false);
            }
            for (int i = 0; i < 7; ++i)
                StaticBox(room, "furniture", {-8.f + 2.f * i, 3.6f}, {1.2f, 0.8f}, "Furniture", false);
            for (int i = 0; i < 6; ++i)
                StaticBox(room, "obstacle", {-7.5f + 3.f * i, -3.2f}, {0.8f, 0.6f}, "Obstacle", false);
            for (int i = 0; i < 4; ++i)
                StaticBox(room, "item", {-6.f + 4.f * i, 2.f}, {0.4f, 0.4f}, "Item", false);
            for (int i = 0; i < 10; ++i)
                StaticBox(room, "trigger", {-9.f + 2.f * i, (i % 2) ? 1.f : -1.f}, {1.f, 1.5f}, "Trigger",
                          true);
        }
        player = Child(rooms[1], "player", {0, 0}, "Player");
        playerBody = player->AddComponent<Rigidbody2D>();
        playerCollider = player->AddComponent<BoxCollider2D>();
        playerCollider->size = {0.6f, 1.6f};
        // The player's bounds, 1 to 39, are world coordinates and lead it through the doorways of
        // all three rooms.
        movers.push_back({{3.f, 0.7f}, 1.f, 39.f});
        for (int m = 0; m < kMonsters; ++m) {
            GameObject* o =
                Child(rooms[m % 3], "monster", {-6.f + 1.3f * m, 0.5f * (m % 3) - 0.5f}, "Monster");
            monsters.push_back(o->AddComponent<Rigidbody2D>());
            o->AddComponent<BoxCollider2D>()->size = {0.8f, 1.2f};
            // Monsters are dealt out to the rooms in turn and each is bounded to its own room.
            // Monster 5 lands in the third room: base 40, bounds 32 to 48, velocity {2, -0.2}.
            float base = 20.f * (m % 3);
            movers.push_back({{m % 2 ? 2.f : -2.f, 0.4f * (m % 4) - 0.6f}, base - 8.f, base + 8.f});
        }
        engine->Frame(kStep);  // everything in the world once
    }

    // What the player and monster code does each step before the physics: velocities and the player's
    // collider, resized with the depth.
    void DriveBodies() {
        Vector2 pp = player->transform().position().xy();
        // Velocities are written anew each step, so speed lost in a contact does not last.
        playerBody->velocity = movers[0].Next(pp);
        // The box shrinks as the player goes up: at y 3.5 the factor is 0.895, at y -3.5 it is
        // 1.105. This resizing counts towards the engine's time; BareWorld keeps the size it
        // copied.
        playerCollider->size = Vector2{0.6f, 1.6f} * (1.f - 0.03f * pp.y);
        for (int m = 0; m < kMonsters; ++m)
            monsters[m]->velocity = movers[m + 1].Next(monsters[m]->transform().position().xy());
    }

    void Queries() {
        Vector2 pp = player->transform().position().xy();
        for (int m = 0; m < kMonsters; ++m) {
            Vector2 mp = monsters[m]->transform().position().xy();
            found = physics->OverlapCircle(mp, 1.f, monsterMask);
            found = physics->OverlapBox(mp + Vector2{0.5f, 0}, {1.5f, 1.f}, 0, everything);
            // Nothing reads the result, so DoNotOptimize keeps the compiler from discarding it.
            benchmark::DoNotOptimize(physics->Linecast(mp, pp, wallsMask));
        }
    }

    void PathRequests() {
        // Each monster asks every 0.5 s (25 steps), spread over the steps.
        for (int m = 0; m < kMonsters; ++m)
            if ((stepCount + m * 5) % 25 == 0) {
                Path p = grid->FindPath(monsters[m]->transform().position().xy(),
                                        player->transform().position().xy());
                ++pathsAsked;
                if (p) ++pathsFound;
            }
    }

    // BM_StepRatio spells out this same sequence to time its parts, so the two have to be changed
    // together.
    void FullStep() {
        DriveBodies();
        physics->FixedStep(kStep);
        Queries();
        PathRequests();
        ++stepCount;
    }

    std::filesystem::path folder;
    // Owns the systems and objects that the raw pointers below refer to; they are invalid once it
    // is reset.
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    GridGraph* grid = nullptr;
    std::vector<GameObject*> rooms;
    GameObject* player = nullptr;
    Rigidbody2D* playerBody = nullptr;
    BoxCollider2D* playerCollider = nullptr;
    std::vector<Rigidbody2D*> monsters;
    std::vector<TriggerCounter*> counters;
    // Entry 0 is the player's and entry m + 1 belongs to monsters[m].
    std::vector<Mover> movers;
    std::vector<Collider2D*> found;
    LayerMask wallsMask, monsterMask, everything;
    int stepCount = 0;
    int pathsAsked = 0, pathsFound = 0;
};

// The same bodies in a plain b2World, with the layer matrix as Box2D collision filter bits.
class BareWorld {
public:
    explicit BareWorld(Scene3Rooms& scene) : world(b2Vec2(0, 0)) {
        const PhysicsSettings& s = scene.physics->settings();
        for (b2Body* src = scene.physics->box2d().GetBodyList(); src; src = src->GetNext()) {
            b2BodyDef def;
            def.type = src->GetType();
            def.position = src->GetPosition();
            def.angle = src->GetAngle();
            def.fixedRotation = true;
            // A sleeping body would be left out of the solver and make the bare step look cheaper.
            def.allowSleep = false;
            def.gravityScale = 0;
            b2Body* body = world.CreateBody(&def);
            for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) {
                auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
                b2FixtureDef fd;
                // CreateFixture clones the shape, so borrowing the scene's own shape here is
                // enough.
                fd.shape = f->GetShape();
                fd.isSensor = f->IsSensor();
                fd.density = 1;
                fd.friction = 0;
                int layer = c->gameObject().layer;
                // Box2D lets two fixtures touch only if each one's mask holds the other's category
                // bit. The bits are 16 wide, so a layer number has to stay below 16.
                fd.filter.categoryBits = static_cast<uint16>(1u << layer);
                fd.filter.maskBits = static_cast<uint16>(s.TouchMask(layer).value);
                body->CreateFixture(&fd);
            }
            if (src->GetType() == b2_dynamicBody) dynamic.push_back(body);
        }
        // A copy, because Next changes the stored velocity and the two worlds must not turn each
        // other's movers.
        movers = scene.movers;
    }
    void Step() {
        for (std::size_t i = 0; i < dynamic.size(); ++i) {
            b2Vec2 p = dynamic[i]->GetPosition();
            Vector2 v = movers[i].Next({p.x, p.y});
            dynamic[i]->SetLinearVelocity({v.x, v.y});
        }
        world.Step(kStep, 8, 3);
    }
    b2World world;
    std::vector<b2Body*> dynamic;
    std::vector<Mover> movers;
};

void BM_BareBox2DStep(benchmark::State& state) {
    Scene3Rooms scene;
    BareWorld bare(scene);
    for (auto _ : state) bare.Step();
}
BENCHMARK(BM_BareBox2DStep);

void BM_EngineFixedStep(benchmark::State& state) {
    Scene3Rooms scene;
    for (auto _ : state) {
        scene.DriveBodies();
        scene.physics->FixedStep(kStep);
    }
}
BENCHMARK(BM_EngineFixedStep);

void BM_EngineStepWithQueriesAndPaths(benchmark::State& state) {
    Scene3Rooms scene;
    for (auto _ : state) scene.FullStep();
}
BENCHMARK(BM_EngineStepWithQueriesAndPaths);

// No physics step runs here, so the queries repeat from the starting positions.
void BM_QueriesOnly(benchmark::State& state) {
    Scene3Rooms scene;
    for (auto _ : state) scene.Queries();
}
BENCHMARK(BM_QueriesOnly);

// Nothing moves, so the searches cycle through the same ten routes and the time is their average.
// A search without a path marks the run as failed, so the starting positions must stay connected.
void BM_PathRequest(benchmark::State& state) {
    Scene3Rooms scene;
    int m = 0;
    for (auto _ : state) {
        Path p = scene.grid->FindPath(scene.monsters[m]->transform().position().xy(),
                                      scene.player->transform().position().xy());
        benchmark::DoNotOptimize(p.points.data());
        m = (m + 1) % kMonsters;
        if (!p) state.SkipWithError("a path request failed");
    }
}
BENCHMARK(BM_PathRequest);

// Both worlds stepped alternately in the same run; medians of the per-step times, and their ratio.
void BM_StepRatio(benchmark::State& state) {
    Scene3Rooms scene;
    BareWorld bare(scene);
    std::vector<double> ours, theirs, full;
    using Clock = std::chrono::steady_clock;
    // Taking turns within an iteration lets a slow spell of the machine fall on both worlds. The
    // benchmark's own time covers everything together, so the counters hold the results.
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare.Step();
        auto t1 = Clock::now();
        scene.DriveBodies();
        scene.physics->FixedStep(kStep);
        auto t2 = Clock::now();
        scene.Queries();
        scene.PathRequests();
        ++scene.stepCount;
        auto t3 = Clock::now();
        theirs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        // Measured from t1, so the full time includes the engine step as well as the queries.
        full.push_back(std::chrono::duration<double, std::micro>(t3 - t1).count());
    }
    // Reorders the samples in place and needs at least one. For 20000 samples it takes index
    // 10000, the upper of the two middle values.
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    double mb = median(theirs), mo = median(ours), mf = median(full);
    state.counters["bare_us"] = mb;
    state.counters["engine_step_us"] = mo;
    state.counters["engine_full_us"] = mf;
    state.counters["step_ratio"] = mo / mb;
    state.counters["full_ratio"] = mf / mb;
    int callbacks = 0;
    for (auto* c : scene.counters) callbacks += c->count;
    state.counters["trigger_callbacks"] = callbacks;
    // 20000 steps make 8000 requests, ten in every 25 steps.
    state.counters["paths_found_share"] = scene.pathsAsked ? double(scene.pathsFound) / scene.pathsAsked : 0;
    // Takes off the player's collider and the monsters' to leave the static boxes.
    state.counters["static_colliders"] = static_cast<double>(scene.physics->colliderCount() - 1 - kMonsters);
}
BENCHMARK(BM_StepRatio)->Iterations(20000);

}  // namespace
}  // namespace sh
