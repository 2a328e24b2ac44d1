#pragma once
// The 2D physics of one engine, on Box2D (1 world unit = 1 metre, no gravity). Each fixed step it moves the
// bodies of objects that code moved, steps the simulation, writes dynamic bodies back to their transforms and
// then sends the trigger callbacks of the step, outside the simulation so callbacks may change anything.
// Also answers overlap and cast queries filtered by layer masks (queries ignore the collision matrix).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/LayerMask.h"
#include "platform/Math.h"
#include "platform/PhysicsSettings.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace sh {

class Collider2D;
class Rigidbody2D;
class StateDigest;

enum class QueryTriggers { Include, Ignore };

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    // Surface normal at the hit, pointing back toward the caster.
    Vector2 normal{0, 0};
    // From the cast's origin along its direction, in world units.
    float distance = 0;
    // Share of the cast's length at the hit, 0..1.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public EngineSystem {
public:
    // Reads the layers from `<resource folder>/physics.json`; a missing or broken file is logged and the
    // world runs with the single layer "Default".
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(Engine& engine, PhysicsSettings settings);
    ~PhysicsWorld() override;

    const PhysicsSettings& settings() const { return settingsValue; }
    // Every body: where it is and how fast it goes.
    void Digest(StateDigest& d) const override;
    // -1 (and a log line) for a name that is not a layer.
    int NameToLayer(std::string_view name) const;
    // Unknown names are left out with a log line.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    LayerMask GetMask(const std::vector<std::string>& names) const;
    bool LayersTouch(int a, int b) const { return settingsValue.LayersTouch(a, b); }

    void FixedStep(float dt) override;
    // Places every body and collider where its transform is now (done by each step; queries made right after
    // moving things by code may want it first).
    void SyncTransforms();

    // Colliders of `mask` overlapping the box (centre and full size in world units, angle in degrees).
    // A size that is not positive gives nothing and a log line. Results are valid until the end of the frame.
    std::vector<Collider2D*> OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                                        QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, LayerMask mask,
                                           QueryTriggers triggers = QueryTriggers::Include);
    // Same as above into `out` (cleared first), so a caller can reuse its buffer; returns the count.
    std::size_t OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask, QueryTriggers triggers,
                           std::vector<Collider2D*>& out);
    std::size_t OverlapCircle(Vector2 center, float radius, LayerMask mask, QueryTriggers triggers,
                              std::vector<Collider2D*>& out);
    // First collider on the segment. A collider containing `from` is hit at distance 0.
    RaycastHit2D Linecast(Vector2 from, Vector2 to, LayerMask mask,
                          QueryTriggers triggers = QueryTriggers::Include);
    // First collider met by a box (full size, angle in degrees) moved from `origin` along `direction` for
    // `distance`. One already overlapping at the start is hit at distance 0.
    RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                         LayerMask mask, QueryTriggers triggers = QueryTriggers::Include);

    // Whether the collider's shape, as placed in the world, overlaps the box (centre, full size; no
    // rotation).
    bool ColliderOverlapsBox(const Collider2D& collider, Vector2 center, Vector2 size) const;
    // The collider's world bounds as placed; false when it is not in the world.
    bool ColliderBounds(const Collider2D& collider, Vector2& min, Vector2& max) const;
    // Colliders currently overlapping `collider` through a trigger (as of the last step).
    std::vector<Collider2D*> TriggerContacts(const Collider2D& collider) const;
    std::size_t colliderCount() const { return colliders.size(); }
    b2World& box2d() { return *world; }

    // Component use.
    void AddCollider(Collider2D& c);
    // `tellOwner` false: the collider's own object is being torn down and gets no callbacks.
    void RemoveCollider(Collider2D& c, bool tellOwner = true);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    Engine& engine() const { return engineRef; }

private:
    struct Pair {
        std::uint32_t idA, idB;
        Collider2D* a;
        Collider2D* b;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    enum class TriggerEvent : std::uint8_t { Enter, Stay, Exit };
    struct PendingEvent {
        TriggerEvent kind;
        Pair pair;
    };
    class ContactFilter;

    void SyncCollider(Collider2D& c);
    void SyncBody(Rigidbody2D& rb);
    void BuildFixture(Collider2D& c, b2Body& body);
    void FillShape(Collider2D& c, Vector2 scale, b2Shape& shape);
    void DestroyFixture(Collider2D& c);
    bool ReshapeIfChanged(Collider2D& c, Vector2 scale);
    void CollectPairs();
    bool PairLive(const Pair& p) const;
    void Dispatch(TriggerEvent kind, Collider2D& self, Collider2D& other);
    void EndPairsOf(Collider2D& c, bool tellOwner);
    bool Accept(const b2Fixture* f, LayerMask mask, QueryTriggers triggers) const;
    void Init();

    Engine& engineRef;
    PhysicsSettings settingsValue;
    std::unique_ptr<ContactFilter> filter;
    std::unique_ptr<b2World> world;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::uint32_t nextId = 1;
    std::vector<Pair> pairs;  // trigger overlaps as of the last step, sorted
    std::vector<Pair> scratchPairs;
    std::vector<PendingEvent> events;
    std::vector<b2Fixture*> candidates;
};

}  // namespace sh
