/*
 * Keeps a gravity-free Box2D world in step with the scene's transforms and turns its sensor
 * contacts into trigger callbacks. A fixed step pulls moved, reshaped or destroyed components into
 * Box2D, sets velocities, steps the solver and writes dynamic positions back. It then compares the
 * touching pairs with those of the step before to raise exit, enter and stay calls. A collider
 * sits on its object's rigidbody, or on a static body of its own without one. Queries see the
 * Box2D world as last synced, and narrow rough candidates by exact shape tests.
 */
#include "platform/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/Collider2D.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody2D.h"
#include "platform/StateDigest.h"

namespace sh {

namespace {

// Solver passes per step: more passes resolve stacked or fast contacts more firmly but cost time
// on each step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Smallest half extent a collider may have; Box2D cannot build a polygon of no area.
constexpr float kMinExtent = 0.005f;
// Query boxes shrink by this much so that shapes that merely share an edge do not count as overlapping.
constexpr float kQuerySkin = 1e-4f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Relies on BuildFixture having stored the Collider2D address in the fixture's user data. The cast
// drops const only because GetUserData is not a const method.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The tolerance grows with the size of a: 0.00001 around 0, about 0.001 around 100. Float noise
// from walking the hierarchy then does not count as movement.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a));
}
bool Near(Vector2 a, Vector2 b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}

// Exact overlap of two shapes (Box2D's own test counts its polygon skin as part of the shape).
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xfA;
    in.transformB = xfB;
    // Measures between the bare cores, so a circle counts as its centre point and a polygon as its
    // outline without the skin. Circle radii are added back by hand below.
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    float ra = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.f;
    float rb = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.f;
    // Two polygons have no radius to compare with, so they overlap when their distance is
    // practically zero. That includes boxes sharing an edge, which is why the box queries shrink
    // their box by kQuerySkin first.
    if (ra + rb == 0.f) return out.distance < 10.f * b2_epsilon;
    // Strictly less, so a circle of radius 1 whose centre is exactly 1 from a box edge only
    // touches it and does not overlap.
    return out.distance < ra + rb;
}

// Gathers the fixtures whose broad-phase bounds meet the query box. These are rough candidates, so
// callers still have to filter and test them. The list is appended to, so it must be cleared
// before each query.
class FixtureCollector : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out.push_back(f);
        return true;
    }
    std::vector<b2Fixture*>& out;
};

}  // namespace

// Replaces Box2D's category bits with the layer matrix, reading each object's current layer when
// asked. Box2D keeps existing contacts without asking again, so a layer change needs the Refilter
// call in SyncCollider.
class PhysicsWorld::ContactFilter : public b2ContactFilter {
public:
    explicit ContactFilter(const PhysicsSettings& s) : settings(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return settings.LayersTouch(ColliderOf(a)->gameObject().layer, ColliderOf(b)->gameObject().layer);
    }
    const PhysicsSettings& settings;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engineRef(engine) {
    std::string path = Files::Join(engine.resourceFolder(), "physics.json");
    Loaded<PhysicsSettings> r = PhysicsSettings::Load(path);
    if (r) {
        settingsValue = std::move(*r);
    } else {
        // settingsValue keeps its default-constructed state here, so a missing or broken file
        // costs log messages but the world is still built.
        for (const DataError& e : r.errors)
            engine.log().Error(FormatDataError(e) + "; physics runs with the single layer \"Default\"");
    }
    Init();
}

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engineRef(engine), settingsValue(std::move(settings)) {
    Init();
}

void PhysicsWorld::Init() {
    // Box2D stores only the raw pointer to the filter, and the filter refers to settingsValue, so
    // both must outlive the b2World.
    filter = std::make_unique<ContactFilter>(settingsValue);
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetContactFilter(filter.get());
    // Room set aside up front so that typical steps and queries do not allocate; the lists can
    // still grow past it.
    colliders.reserve(256);
    bodies.reserve(32);
    pairs.reserve(64);
    scratchPairs.reserve(64);
    events.reserve(64);
    candidates.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (should not happen: the engine clears the scene first) forget it.
    for (Collider2D* c : colliders) {
        // These pointers lead into the b2World freed below, so they are cleared first. No exit
        // callbacks are sent on this path.
        c->world = nullptr;
        c->fixture = nullptr;
        c->ownBody = nullptr;
        c->rigidbody = nullptr;
        c->worldSlot = SIZE_MAX;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->world = nullptr;
        rb->body = nullptr;
        rb->worldSlot = SIZE_MAX;
    }
    // Freed by hand while the filter member still exists, whatever order the members are declared
    // in.
    world.reset();
}

// Logs an unknown name and still returns -1, which LayersTouch and TouchMask accept as a layer
// that touches nothing.
int PhysicsWorld::NameToLayer(std::string_view name) const {
    int layer = settingsValue.NameToLayer(name);
    if (layer < 0) engineRef.log().Warning("physics: no layer named \"" + std::string(name) + "\"");
    return layer;
}

LayerMask PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
    std::vector<std::string> unknown;
    LayerMask m = settingsValue.GetMask(names, &unknown);
    for (const auto& n : unknown) engineRef.log().Warning("physics: no layer named \"" + n + "\" for a mask");
    return m;
}

LayerMask PhysicsWorld::GetMask(const std::vector<std::string>& names) const {
    std::vector<std::string> unknown;
    LayerMask m = settingsValue.GetMask(names, &unknown);
    for (const auto& n : unknown) engineRef.log().Warning("physics: no layer named \"" + n + "\" for a mask");
    return m;
}

// ---- bodies and fixtures ----

namespace {
// A world-space placement split the way Box2D needs it: position and angle go to the body, while
// scale has no place there and is baked into the shape by FillShape.
struct Pose {
    Vector2 position;
    float angle;  // radians
    Vector2 scale;
};
// Position, angle and scale in one walk up the hierarchy (this runs for every collider every step), from
// the same matrices the renderer draws with. The angle is that of the drawn x axis, with the mirror kept in
// the scale's sign, so a rotated shape under a mirrored parent turns the way its sprite does.
Pose WorldPose(const Transform& t) {
    Affine2 m = t.LocalMatrix();
    Vector3 s = t.localScale();
    Vector2 scale{s.x, s.y};
    // Each parent matrix is applied on the left, so the result maps local space to world space.
    // Scales multiply along the way: a child of 3 under a parent of 2 gives 6.
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        m = p->LocalMatrix() * m;
        Vector3 ps = p->localScale();
        scale.x *= ps.x;
        scale.y *= ps.y;
    }
    // Taking the mirror out before atan2 keeps a flip from reading as half a turn. An unrotated
    // object with x scale -1 has a = -1 and b = 0; multiplied by -1 this gives atan2(0, 1) = 0
    // instead of pi.
    const float mirror = scale.x < 0 ? -1.f : 1.f;
    return {{m.tx, m.ty}, std::atan2(mirror * m.b, mirror * m.a), scale};
}
Vector2 WorldScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {s.x, s.y};
}
}  // namespace

// Writes the collider's scaled size and offset into a shape whose concrete type must match
// c.shape(), since it is cast without a check. It serves both new fixtures and live ones that are
// reshaped in place.
void PhysicsWorld::FillShape(Collider2D& c, Vector2 scale, b2Shape& shape) {
    Vector2 size = c.ShapeSize();
    // The offset keeps the sign of the scale while the extents below drop it, so a mirrored object
    // moves its collider to the other side: offset 0.5 at scale -2 lands at -1.
    Vector2 off{c.offset.x * scale.x, c.offset.y * scale.y};
    if (c.shape() == Collider2D::Shape::Box) {
        float hx = std::fabs(size.x * scale.x) * 0.5f, hy = std::fabs(size.y * scale.y) * 0.5f;
        // Written as a negated >= so that NaN also ends up here; std::isfinite below then replaces
        // it with the minimum.
        if (!(hx >= kMinExtent) || !(hy >= kMinExtent)) {
            engineRef.log().Warning("physics: box collider of " + c.gameObject().name + " is too small (" +
                                    std::to_string(size.x) + " x " + std::to_string(size.y) +
                                    "); kept at the minimum");
            hx = std::isfinite(hx) ? std::max(hx, kMinExtent) : kMinExtent;
            hy = std::isfinite(hy) ? std::max(hy, kMinExtent) : kMinExtent;
        }
        static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy, ToB2(off), 0);
    } else {
        // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under scale
        // (1, -3) becomes 1.5.
        float r = std::fabs(size.x) * std::max(std::fabs(scale.x), std::fabs(scale.y));
        if (!(r >= kMinExtent)) {
            engineRef.log().Warning("physics: circle collider of " + c.gameObject().name + " is too small (" +
                                    std::to_string(size.x) + "); kept at the minimum");
            r = std::isfinite(r) ? std::max(r, kMinExtent) : kMinExtent;
        }
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_radius = r;
        circle.m_p = ToB2(off);
    }
    // Remembers the raw inputs, not the clamped extents. ReshapeIfChanged compares against these,
    // so a collider that is too small but unchanged is not reshaped, and not warned about, on each
    // step.
    c.placed.size = size;
    c.placed.scale = scale;
    c.placed.offset = c.offset;
}

// Creates the collider's single fixture on the given body and records the state SyncCollider later
// compares with. The shapes can live on the stack because CreateFixture clones the one it is
// given.
void PhysicsWorld::BuildFixture(Collider2D& c, b2Body& body) {
    Vector2 scale = WorldScale(c.transform());
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.shape() == Collider2D::Shape::Box) {
        FillShape(c, scale, box);
        def.shape = &box;
    } else {
        FillShape(c, scale, circle);
        def.shape = &circle;
    }
    def.density = 1;
    def.friction = 0;
    def.restitution = 0;
    def.isSensor = c.isTrigger;
    // The fixture holds a bare pointer to the collider, so the collider must leave the world
    // before its memory goes away.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture = body.CreateFixture(&def);
    c.placed.layer = c.gameObject().layer;
    c.placed.isTrigger = c.isTrigger;
}

// Detaches the collider from Box2D but leaves it listed in colliders with its world, slot and id.
// The caller must then build a new fixture, as AddBody does, or finish the removal, as
// RemoveCollider does.
void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (c.ownBody) {
        world->DestroyBody(c.ownBody);  // takes the fixture with it
        c.ownBody = nullptr;
    } else if (c.fixture && c.rigidbody && c.rigidbody->body) {
        c.rigidbody->body->DestroyFixture(c.fixture);
    }
    c.fixture = nullptr;
    c.rigidbody = nullptr;
}

namespace {
b2Body* CreateStaticBody(b2World& world, const Transform& t) {
    Pose p = WorldPose(t);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(p.position);
    def.angle = p.angle;
    return world.CreateBody(&def);
}
}  // namespace

// Registers a collider once; a second call while it is in the world does nothing. If the rigidbody
// has no body yet, the collider starts on a static one and AddBody moves it later. Box2D makes no
// contacts between two static bodies, so a trigger pair needs at least one dynamic rigidbody.
void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.inWorld()) return;
    c.world = this;
    // Ids only grow, and a collider that is removed and added again gets a new one. They order the
    // two sides of a pair and the results of queries.
    c.physicsId = nextId++;
    Rigidbody2D* rb = c.gameObject().GetComponent<Rigidbody2D>();
    if (rb && rb->body && rb->world == this) {
        c.rigidbody = rb;
        BuildFixture(c, *rb->body);
    } else {
        c.ownBody = CreateStaticBody(*world, c.transform());
        Pose p = WorldPose(c.transform());
        // The placed pose is tracked only for colliders with their own body; on a rigidbody,
        // syncedPosition and syncedAngle do that job.
        c.placed.position = p.position;
        c.placed.angle = p.angle;
        BuildFixture(c, *c.ownBody);
    }
    c.worldSlot = colliders.size();
    colliders.push_back(&c);
}

// Drops the pairs that contain this collider and sends their exit calls. With tellOwner false only
// the other side hears of it.
void PhysicsWorld::EndPairsOf(Collider2D& c, bool tellOwner) {
    std::vector<Pair> ended;
    auto keep = std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    // Erased before any callback runs, because a callback may change pairs itself. Removing this
    // way keeps the rest in order, which PairLive's binary search and the merge in CollectPairs
    // depend on.
    pairs.erase(keep, pairs.end());
    for (const Pair& p : ended) {
        if (tellOwner || p.a != &c) Dispatch(TriggerEvent::Exit, *p.a, *p.b);
        if (tellOwner || p.b != &c) Dispatch(TriggerEvent::Exit, *p.b, *p.a);
    }
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool tellOwner) {
    if (!c.inWorld()) {
        c.world = nullptr;
        return;
    }
    DestroyFixture(c);
    if (c.worldSlot < colliders.size() && colliders[c.worldSlot] == &c) {
        // Swap and pop: with slots 0 to 3, removing slot 1 moves the collider from slot 3 into it.
        // The moved collider must learn its new slot, or its own later removal would miss it.
        colliders[c.worldSlot] = colliders.back();
        colliders[c.worldSlot]->worldSlot = c.worldSlot;
        colliders.pop_back();
    }
    // Set after the swap, since a collider in the last slot has just had its own worldSlot
    // rewritten.
    c.worldSlot = SIZE_MAX;
    c.world = nullptr;
    // Last, so that the callbacks see a world without this collider.
    EndPairsOf(c, tellOwner);
}

// Creates the Box2D body at the transform's current pose and gathers the object's colliders onto
// it, so rigidbody and colliders can be added in either order.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body) return;
    rb.world = this;
    Pose p = WorldPose(rb.transform());
    b2BodyDef def;
    def.type = rb.bodyType() == RigidbodyType2D::Dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = ToB2(p.position);
    def.angle = p.angle;
    // Contacts cannot turn the body; its angle changes only when SyncBody copies it from the
    // transform.
    def.fixedRotation = true;
    def.gravityScale = 0;
    // A sleeping body stops updating its contacts, so trigger areas moved by code would go unnoticed.
    def.allowSleep = false;
    def.linearVelocity = ToB2(rb.velocity);
    rb.body = world->CreateBody(&def);
    rb.syncedPosition = p.position;
    rb.syncedAngle = p.angle;
    rb.worldSlot = bodies.size();
    bodies.push_back(&rb);
    // Colliders already in the world on their own static bodies move onto this one.
    for (Collider2D* c : rb.gameObject().GetComponents<Collider2D>()) {
        if (!c->inWorld() || c->world != this || c->rigidbody) continue;
        // The collider keeps its physicsId and its entries in pairs, so an overlap that the next
        // step still finds goes on as a stay and not as an exit and a new enter.
        DestroyFixture(*c);
        c->rigidbody = &rb;
        BuildFixture(*c, *rb.body);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body) {
        rb.world = nullptr;
        return;
    }
    // Its colliders stay in the world on static bodies of their own.
    for (Collider2D* c : colliders) {
        if (c->rigidbody != &rb) continue;
        // Each fixture must leave before DestroyBody, which frees whatever is still attached and
        // would leave c->fixture dangling.
        rb.body->DestroyFixture(c->fixture);
        c->fixture = nullptr;
        c->rigidbody = nullptr;
        c->ownBody = CreateStaticBody(*world, c->transform());
        Pose p = WorldPose(c->transform());
        c->placed.position = p.position;
        c->placed.angle = p.angle;
        BuildFixture(*c, *c->ownBody);
    }
    world->DestroyBody(rb.body);
    rb.body = nullptr;
    if (rb.worldSlot < bodies.size() && bodies[rb.worldSlot] == &rb) {
        bodies[rb.worldSlot] = bodies.back();
        bodies[rb.worldSlot]->worldSlot = rb.worldSlot;
        bodies.pop_back();
    }
    rb.worldSlot = SIZE_MAX;
    rb.world = nullptr;
}

// ---- the step ----

bool PhysicsWorld::ReshapeIfChanged(Collider2D& c, Vector2 scale) {
    Vector2 size = c.ShapeSize();
    // Compares with the values FillShape last recorded, so any path that changes the shape has to
    // go through FillShape.
    if (size == c.placed.size && scale == c.placed.scale && c.offset == c.placed.offset) return false;
    // The shape is changed in place (no new fixture, contacts kept); the caller re-places the body so that
    // Box2D refreshes the fixture's bounds.
    FillShape(c, scale, *c.fixture->GetShape());
    return true;
}

// Brings one registered collider up to date with its component: pose and shape first, then the
// trigger flag, then the layer. Unchanged values cost only comparisons.
void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (c.ownBody) {
        Pose p = WorldPose(c.transform());
        bool reshaped = ReshapeIfChanged(c, p.scale);
        // A reshaped collider is re-placed even if it has not moved, because SetTransform is what
        // updates its bounds in the broad phase.
        if (reshaped || !Near(p.position, c.placed.position) || !Near(p.angle, c.placed.angle)) {
            c.ownBody->SetTransform(ToB2(p.position), p.angle);
            c.placed.position = p.position;
            c.placed.angle = p.angle;
        }
    } else if (ReshapeIfChanged(c, WorldScale(c.transform())) && c.rigidbody && c.rigidbody->body) {
        // The rigidbody's pose is SyncBody's business, so the body is put back exactly where it
        // is, just to refresh the bounds. Its mass is derived from the fixtures and has to be
        // computed again for the new shape.
        b2Body* b = c.rigidbody->body;
        b->SetTransform(b->GetPosition(), b->GetAngle());
        b->ResetMassData();
    }
    if (c.isTrigger != c.placed.isTrigger) {
        c.fixture->SetSensor(c.isTrigger);
        c.placed.isTrigger = c.isTrigger;
    }
    if (c.gameObject().layer != c.placed.layer) {
        c.placed.layer = c.gameObject().layer;
        // Flags the existing contacts to be put to ContactFilter again, so pairs that the new
        // layer forbids are dropped.
        c.fixture->Refilter();
        // Re-placing the body makes this step look for the pairs the new layer allows (else one step late).
        b2Body* b = c.fixture->GetBody();
        b->SetTransform(b->GetPosition(), b->GetAngle());
    }
}

// Moves the body only if the transform differs from the last synced pose, meaning that other code
// moved it since. Otherwise the solver's own position stays, free of rounding from the trip
// through the transform.
void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    Pose p = WorldPose(rb.transform());
    if (!Near(p.position, rb.syncedPosition) || !Near(p.angle, rb.syncedAngle)) {
        rb.body->SetTransform(ToB2(p.position), p.angle);
        rb.syncedPosition = p.position;
        rb.syncedAngle = p.angle;
    }
}

void PhysicsWorld::SyncTransforms() {
    // Destroyed this frame (the component is removed only at the end of it): out of the world now.
    for (std::size_t i = colliders.size(); i-- > 0;)
        if (i < colliders.size() && !colliders[i]->alive()) RemoveCollider(*colliders[i]);
    // Walking backwards suits the swap removal: the element moved into slot i has already been
    // visited. The bound is tested again because exit callbacks can shrink the lists further. Dead
    // colliders go first, or RemoveBody would build static bodies for them.
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (i < bodies.size() && !bodies[i]->alive()) RemoveBody(*bodies[i]);
    // Bodies come before colliders because SyncCollider re-places a rigidbody at its current Box2D
    // position, which must already be the new one.
    for (Rigidbody2D* rb : bodies) SyncBody(*rb);
    for (Collider2D* c : colliders) SyncCollider(*c);
}

void PhysicsWorld::Digest(StateDigest& d) const {
    d.Value(bodies.size());
    // Bodies are fed in slot order, which swap removals change. Two worlds give the same sequence
    // only if they also added and removed bodies in matching order.
    for (const Rigidbody2D* rb : bodies) {
        d.Text(rb->gameObject().name);
        d.Value(rb->velocity);
        if (!rb->body) continue;
        const b2Vec2 p = rb->body->GetPosition(), v = rb->body->GetLinearVelocity();
        d.Value(p.x);
        d.Value(p.y);
        d.Value(v.x);
        d.Value(v.y);
    }
}

// Advances the world by dt. Trigger callbacks are sent only after the Box2D step has returned,
// since Box2D does not allow bodies or fixtures to be created or destroyed during it.
void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    for (Rigidbody2D* rb : bodies) {
        if (rb->bodyType() != RigidbodyType2D::Dynamic) continue;
        Vector2 v = rb->velocity;
        // Picks the velocity that covers the remaining way in one step: from 1 to 1.5 with dt 0.02
        // gives 25 units per second. The body still collides on the way and may stop short of the
        // target.
        if (rb->hasMoveTarget && dt > 0) v = (rb->moveTarget - rb->syncedPosition) / dt;
        rb->body->SetLinearVelocity(ToB2(v));
    }
    world->Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : bodies) {
        if (rb->bodyType() != RigidbodyType2D::Dynamic) continue;
        Vector2 p = FromB2(rb->body->GetPosition());
        Transform& t = rb->transform();
        // Box2D knows only world x and y, so z is carried over. Without a parent, local and world
        // position are the same and the local one can be set directly.
        if (t.parent()) {
            t.SetPosition({p.x, p.y, t.position().z});
        } else {
            Vector3 lp = t.localPosition();
            t.SetLocalPosition({p.x, p.y, lp.z});
        }
        // Records the solver's result as already synced, or the next SyncBody would take this
        // write for a move made by other code.
        rb->syncedPosition = p;
        // A move target lasts one step, and the velocity made up for it is not copied to
        // rb->velocity. Otherwise the solved velocity is read back, so being stopped by a wall
        // shows up there.
        if (rb->hasMoveTarget)
            rb->hasMoveTarget = false;
        else
            rb->velocity = FromB2(rb->body->GetLinearVelocity());
    }
    CollectPairs();
    // All exits go out first, then all enters, then all stays, whatever order the pairs have in
    // the list.
    for (TriggerEvent kind : {TriggerEvent::Exit, TriggerEvent::Enter, TriggerEvent::Stay}) {
        // Callbacks may add or remove colliders (and so end pairs), never add events to this list.
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].kind != kind) continue;
            Pair p = events[i].pair;
            if (kind == TriggerEvent::Exit) {
                // No PairLive test here: an ended pair is already gone from pairs, so the test
                // would suppress each exit.
                Dispatch(kind, *p.a, *p.b);
                Dispatch(kind, *p.b, *p.a);
            } else {
                if (PairLive(p)) Dispatch(kind, *p.a, *p.b);
                // Tested again because the first callback may have removed either collider, and
                // EndPairsOf has then already sent the exit calls.
                if (PairLive(p)) Dispatch(kind, *p.b, *p.a);
            }
        }
    }
    events.clear();
}

// Rebuilds the list of touching trigger pairs and compares it with the previous one to fill
// events. It runs before any dispatch, so callbacks that ask TriggerContacts get this step's
// state.
void PhysicsWorld::CollectPairs() {
    scratchPairs.clear();
    for (b2Contact* contact = world->GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D keeps a contact as soon as the bounds overlap; only touching shapes count.
        // Contacts between two solid colliders are skipped next, as they raise no trigger events.
        if (!contact->IsTouching()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        // The lower id goes first, so a pair looks the same from step to step whichever fixture
        // Box2D lists as A.
        if (a->physicsId > b->physicsId) std::swap(a, b);
        scratchPairs.push_back({a->physicsId, b->physicsId, a, b});
    }
    std::sort(scratchPairs.begin(), scratchPairs.end());
    events.clear();
    std::size_t i = 0, j = 0;
    // Merges two sorted lists in one pass. If the last step had A and B and this one has B and C,
    // the events are exit A, stay B, enter C.
    while (i < pairs.size() || j < scratchPairs.size()) {
        if (j == scratchPairs.size() || (i < pairs.size() && pairs[i] < scratchPairs[j])) {
            events.push_back({TriggerEvent::Exit, pairs[i++]});
        } else if (i == pairs.size() || scratchPairs[j] < pairs[i]) {
            events.push_back({TriggerEvent::Enter, scratchPairs[j++]});
        } else {
            events.push_back({TriggerEvent::Stay, scratchPairs[j]});
            ++i;
            ++j;
        }
    }
    // This step's pairs become the reference for the next one, and the old buffer is kept for
    // reuse.
    pairs.swap(scratchPairs);
}

bool PhysicsWorld::PairLive(const Pair& p) const {
    return std::binary_search(pairs.begin(), pairs.end(), p);
}

// Calls the handler on each live, enabled component of self's object, not just on the collider. A
// dead or inactive object hears nothing, exits included.
void PhysicsWorld::Dispatch(TriggerEvent kind, Collider2D& self, Collider2D& other) {
    GameObject& go = self.gameObject();
    if (!go.alive() || !go.activeInHierarchy()) return;
    // By index: a callback may add components to this object.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        Component* comp = go.components()[i].get();
        if (!comp->alive() || !comp->isActiveAndEnabled()) continue;
        switch (kind) {
            case TriggerEvent::Enter:
                comp->Guarded("OnTriggerEnter2D", [&] { comp->OnTriggerEnter2D(other); });
                break;
            case TriggerEvent::Stay:
                comp->Guarded("OnTriggerStay2D", [&] { comp->OnTriggerStay2D(other); });
                break;
            case TriggerEvent::Exit:
                comp->Guarded("OnTriggerExit2D", [&] { comp->OnTriggerExit2D(other); });
                break;
        }
        // The callback may have switched its own object off; the remaining components are then
        // skipped.
        if (!go.activeInHierarchy()) return;
    }
}

// Tests one collider against an unrotated box at the pose Box2D last received. Transforms changed
// since the last sync do not count, and neither layer nor trigger flag is looked at. A size that
// is zero, negative or NaN gives false.
bool PhysicsWorld::ColliderOverlapsBox(const Collider2D& c, Vector2 center, Vector2 size) const {
    if (!c.fixture || !(size.x > 0) || !(size.y > 0)) return false;
    b2PolygonShape box;
    // A size of 1 gives a half extent of 0.4999. The lower limit keeps very small boxes from
    // shrinking to nothing or turning negative.
    box.SetAsBox(std::max(size.x * 0.5f - kQuerySkin, kQuerySkin),
                 std::max(size.y * 0.5f - kQuerySkin, kQuerySkin));
    b2Transform xf(ToB2(center), b2Rot(0));
    return ShapesOverlap(box, xf, *c.fixture->GetShape(), c.fixture->GetBody()->GetTransform());
}

// Gives the axis-aligned bounds in world space, so a rotated box reports a larger area than its
// own. On false, min and max are left untouched.
bool PhysicsWorld::ColliderBounds(const Collider2D& c, Vector2& min, Vector2& max) const {
    if (!c.fixture) return false;
    b2AABB aabb;
    c.fixture->GetShape()->ComputeAABB(&aabb, c.fixture->GetBody()->GetTransform(), 0);
    min = FromB2(aabb.lowerBound);
    max = FromB2(aabb.upperBound);
    return true;
}

// Answers from the recorded trigger pairs without a new overlap test, so a collider moved since
// the last step still shows its old contacts.
std::vector<Collider2D*> PhysicsWorld::TriggerContacts(const Collider2D& collider) const {
    std::vector<Collider2D*> out;
    for (const Pair& p : pairs) {
        if (p.a == &collider) out.push_back(p.b);
        if (p.b == &collider) out.push_back(p.a);
    }
    return out;
}

// ---- queries ----

bool PhysicsWorld::Accept(const b2Fixture* f, LayerMask mask, QueryTriggers triggers) const {
    if (triggers == QueryTriggers::Ignore && f->IsSensor()) return false;
    const Collider2D* c = ColliderOf(f);
    // A destroyed collider keeps its fixture until the next SyncTransforms, so queries have to
    // skip it here.
    return c->alive() && mask.Contains(c->gameObject().layer);
}

namespace {
// Deterministic order of query results: the order colliders entered the world.
void SortById(std::vector<Collider2D*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->physicsId < b->physicsId; });
}
}  // namespace

// Takes its angle in degrees. The broad phase supplies candidates from the bounds of the rotated
// box, then ShapesOverlap decides. Each collider has a single fixture, so it appears at most once
// in out.
std::size_t PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                                     QueryTriggers triggers, std::vector<Collider2D*>& out) {
    out.clear();
    if (!(size.x > 0) || !(size.y > 0)) {
        engineRef.log().Warning("physics: OverlapBox with size " + std::to_string(size.x) + " x " +
                                std::to_string(size.y) + " finds nothing");
        return 0;
    }
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f - kQuerySkin, kQuerySkin),
                 std::max(size.y * 0.5f - kQuerySkin, kQuerySkin));
    b2Transform xf(ToB2(center), b2Rot(angle * Mathf::Deg2Rad));
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    // candidates is one buffer shared by all queries, so its contents hold only until the next
    // query starts.
    candidates.clear();
    FixtureCollector collect(candidates);
    world->QueryAABB(&collect, aabb);
    for (b2Fixture* f : candidates)
        if (Accept(f, mask, triggers) && ShapesOverlap(box, xf, *f->GetShape(), f->GetBody()->GetTransform()))
            out.push_back(ColliderOf(f));
    SortById(out);
    return out.size();
}

// Works like OverlapBox but needs no skin: the strict comparison in ShapesOverlap already leaves
// out shapes that merely touch the circle.
std::size_t PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask, QueryTriggers triggers,
                                        std::vector<Collider2D*>& out) {
    out.clear();
    if (!(radius > 0)) {
        engineRef.log().Warning("physics: OverlapCircle with radius " + std::to_string(radius) +
                                " finds nothing");
        return 0;
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(ToB2(center), b2Rot(0));
    b2AABB aabb;
    circle.ComputeAABB(&aabb, xf, 0);
    candidates.clear();
    FixtureCollector collect(candidates);
    world->QueryAABB(&collect, aabb);
    for (b2Fixture* f : candidates)
        if (Accept(f, mask, triggers) &&
            ShapesOverlap(circle, xf, *f->GetShape(), f->GetBody()->GetTransform()))
            out.push_back(ColliderOf(f));
    SortById(out);
    return out.size();
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                                                  QueryTriggers triggers) {
    std::vector<Collider2D*> out;
    OverlapBox(center, size, angle, mask, triggers, out);
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask,
                                                     QueryTriggers triggers) {
    std::vector<Collider2D*> out;
    OverlapCircle(center, radius, mask, triggers, out);
    return out;
}

namespace {
// Keeps the nearest accepted hit of a ray. Box2D reports fixtures in no useful order, so each hit
// shortens the ray and farther fixtures drop out.
class ClosestRay : public b2RayCastCallback {
public:
    ClosestRay(const PhysicsWorld& w, LayerMask m, QueryTriggers t,
               bool (PhysicsWorld::*accept)(const b2Fixture*, LayerMask, QueryTriggers) const)
        : world(w), mask(m), triggers(t), acceptFn(accept) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!(world.*acceptFn)(f, mask, triggers)) return -1;  // ignore and go on
        Collider2D* c = ColliderOf(f);
        // At equal distance the lower id stays, so the result does not depend on the order in
        // which Box2D visits fixtures.
        if (hit && fraction == best && c->physicsId > hit->physicsId) return fraction;
        hit = c;
        best = fraction;
        hitPoint = point;
        hitNormal = normal;
        return fraction;  // clip the ray to this hit
    }
    const PhysicsWorld& world;
    LayerMask mask;
    QueryTriggers triggers;
    bool (PhysicsWorld::*acceptFn)(const b2Fixture*, LayerMask, QueryTriggers) const;
    Collider2D* hit = nullptr;
    float best = 1;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0};
};
}  // namespace

// Returns the first accepted collider between two points, or a result without a collider.
// Colliders containing the start are looked for first and win with fraction 0.
RaycastHit2D PhysicsWorld::Linecast(Vector2 from, Vector2 to, LayerMask mask, QueryTriggers triggers) {
    RaycastHit2D result;
    Vector2 delta = to - from;
    float length = delta.magnitude();
    // A collider around the start blocks the line at once (Box2D's ray cast would pass out of it unseen).
    b2AABB point;
    point.lowerBound = ToB2(from - Vector2{kQuerySkin, kQuerySkin});
    point.upperBound = ToB2(from + Vector2{kQuerySkin, kQuerySkin});
    candidates.clear();
    FixtureCollector collect(candidates);
    world->QueryAABB(&collect, point);
    for (b2Fixture* f : candidates) {
        if (!Accept(f, mask, triggers) || !f->TestPoint(ToB2(from))) continue;
        Collider2D* c = ColliderOf(f);
        // Of several colliders around the start, the one added to the world first is kept.
        if (result.collider && result.collider->physicsId < c->physicsId) continue;
        result.collider = c;
        result.point = from;
        // There is no surface to take a normal from inside a shape, so it points back along the
        // line, or is zero for a line without length.
        result.normal = length > 0 ? -(delta / length) : Vector2{};
        result.distance = 0;
        result.fraction = 0;
    }
    // A line without length must not reach RayCast, which needs two distinct points.
    if (result.collider || length <= 0) return result;

    ClosestRay ray(*this, mask, triggers, &PhysicsWorld::Accept);
    world->RayCast(&ray, ToB2(from), ToB2(to));
    if (ray.hit) {
        result.collider = ray.hit;
        result.point = FromB2(ray.hitPoint);
        result.normal = FromB2(ray.hitNormal);
        result.fraction = ray.best;
        result.distance = ray.best * length;
    }
    return result;
}

// Slides a box of fixed rotation along direction and returns the first accepted collider it meets.
// Direction need not be unit length. A distance of 0 is allowed, even without a direction, and
// tests only the starting place.
RaycastHit2D PhysicsWorld::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                   float distance, LayerMask mask, QueryTriggers triggers) {
    RaycastHit2D result;
    if (!(size.x > 0) || !(size.y > 0)) {
        engineRef.log().Warning("physics: BoxCast with size " + std::to_string(size.x) + " x " +
                                std::to_string(size.y) + " finds nothing");
        return result;
    }
    if (!(distance >= 0) || !std::isfinite(distance)) {
        engineRef.log().Warning("physics: BoxCast over distance " + std::to_string(distance) +
                                " finds nothing");
        return result;
    }
    Vector2 dir = direction.normalized();
    if (dir == Vector2{} && distance > 0) {
        engineRef.log().Warning("physics: BoxCast without a direction finds nothing");
        return result;
    }
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f - kQuerySkin, kQuerySkin),
                 std::max(size.y * 0.5f - kQuerySkin, kQuerySkin));
    b2Transform start(ToB2(origin), b2Rot(angle * Mathf::Deg2Rad));
    b2Transform end(ToB2(origin + dir * distance), start.q);
    b2AABB a0, a1, swept;
    box.ComputeAABB(&a0, start, 0);
    box.ComputeAABB(&a1, end, 0);
    // The box does not turn on its way, so the bounds around its start and end also enclose each
    // place in between.
    swept.Combine(a0, a1);
    candidates.clear();
    FixtureCollector collect(candidates);
    world->QueryAABB(&collect, swept);

    b2ShapeCastInput in;
    in.proxyB.Set(&box, 0);
    in.proxyB.m_radius = 0;  // measure from the box itself, not from Box2D's polygon skin
    in.transformB = start;
    in.translationB = ToB2(dir * distance);
    // Above any real fraction, which ends at 1, so the first hit is taken even at the very end of
    // the path.
    float best = 2;
    for (b2Fixture* f : candidates) {
        if (!Accept(f, mask, triggers)) continue;
        Collider2D* c = ColliderOf(f);
        const b2Shape& shape = *f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        float fraction;
        Vector2 point, normal;
        // Overlap at the start is handled apart: it counts as a hit at fraction 0, with the box's
        // origin as the point and a normal facing back along the path.
        if (ShapesOverlap(box, start, shape, xf)) {
            fraction = 0;
            point = origin;
            normal = -dir;
        } else {
            if (distance <= 0) continue;
            in.proxyA.Set(&shape, 0);
            in.proxyA.m_radius = shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.f;
            in.transformA = xf;
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            // b2ShapeCast stops short of contact by its polygon skin and reports the point on the skin; take
            // both back to the shapes themselves.
            float trueRadius = in.proxyA.m_radius;
            float castRadius = std::max(trueRadius, b2_polygonRadius) + b2_polygonRadius;
            // How far from the true surface the cast stops. Against a box, castRadius is two
            // polygon radii and the gap is one; against a circle of radius 0.5 the gap comes out
            // as 0.
            float gap = std::max(b2_polygonRadius, castRadius - b2_polygonRadius) - trueRadius;
            normal = FromB2(out.normal);
            // The normal is made to face against the movement, so along cannot be negative.
            if (Vector2::Dot(normal, dir) > 0) normal = -normal;
            float along = -Vector2::Dot(normal, dir);
            fraction = out.lambda;
            // The gap lies along the normal, so the extra travel is gap / along, turned into a
            // fraction by distance: gap 0.01 met head-on over distance 2 adds 0.005. Grazing hits
            // are left as they are, because a tiny along would blow the correction up.
            if (along > 0.1f && distance > 0) fraction = std::min(1.f, fraction + gap / along / distance);
            point = FromB2(out.point);
            if (trueRadius < b2_polygonRadius) point = point - normal * b2_polygonRadius;
        }
        // Keeps the nearest hit and, at equal fractions, the collider with the lower id. This
        // matters most when several colliders overlap the start and all have fraction 0.
        if (fraction > best ||
            (fraction == best && result.collider && result.collider->physicsId < c->physicsId))
            continue;
        best = fraction;
        result.collider = c;
        result.point = point;
        result.normal = normal;
        result.fraction = fraction;
        result.distance = fraction * distance;
    }
    return result;
}

}  // namespace sh
