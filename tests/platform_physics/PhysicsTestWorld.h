/*
 * Gives each test its own engine and physics world on a private temporary folder. A test places
 * objects with the helpers, which look layers up by name, lets time pass with Steps, and then
 * reads transforms or queries the physics world. The constructor does the whole setup, so a
 * derived fixture can already use the engine and the world in its SetUp.
 */
#pragma once
// A headless engine with a physics world built from the shipped layer file, and helpers to place colliders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"

namespace sh::testing {

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // Process id and test name keep tests that run in parallel out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("stillhouse-physics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        EngineOptions o;
        o.headless = true;
        o.echoLog = false;
        o.dataDir = folder.string();
        engine = std::make_unique<Engine>(o);
        physics = &engine->AddSystem<PhysicsWorld>(*engine);
    }
    ~PhysicsTest() override {
        // Members are destroyed only after this body has run, so the engine is shut down by hand
        // before its data folder goes. The error code overload reports a failed removal without
        // throwing from the destructor.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Gives -1 for a name that isn't in the layer file.
    int Layer(const char* name) { return physics->settings().NameToLayer(name); }

    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, const char* layer,
                    bool trigger = false) {
        GameObject* o = engine->scene().CreateGameObject(name);
        o->layer = Layer(layer);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    GameObject* Circle(const std::string& name, Vector2 at, float radius, const char* layer,
                       bool trigger = false) {
        GameObject* o = engine->scene().CreateGameObject(name);
        o->layer = Layer(layer);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        return o;
    }
    // A moving body (dynamic, no gravity) with a box collider, as the player and the monsters have.
    GameObject* Mover(const std::string& name, Vector2 at, Vector2 size, const char* layer) {
        GameObject* o = engine->scene().CreateGameObject(name);
        o->layer = Layer(layer);
        o->transform().SetPosition(at);
        // Here the body comes before its collider; BodyAddedLaterCarriesTheCollider covers the
        // other order.
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // Runs frames of 1/60 s until `steps` fixed steps have run.
    void Steps(int steps) {
        // A frame is shorter than a fixed step of 0.02 s, so some frames run none: 6 frames make
        // 0.1 s, which is 5 steps. Counting frames instead would fall short.
        int done = 0;
        while (done < steps) {
            engine->Frame(1.f / 60);
            done += engine->fixedStepsLastFrame();
        }
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
};

}  // namespace sh::testing
