/*
 * Computes world position, angle and scale on demand by walking from an object up through its
 * parents. No world value is stored, so a change to a parent shows at the next read. Positions in
 * x and y go through 2D matrices, while z positions and z angles add up along the chain and scales
 * multiply. The setters take the parents' share out again before storing local values.
 */
#include "platform/Transform.h"

#include <cmath>

#include "platform/GameObject.h"

namespace sh {

// The right-hand map is applied first: (m * o).Apply(p) equals m.Apply(o.Apply(p)).
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens space, such as one with a zero scale, has no inverse; the identity is
    // returned instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // Undoes the translation in the inverted axes. Scale 2 with tx 6 gives 0.5 and -3, so 10 maps
    // back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Transform* Transform::parent() const {
    GameObject* p = owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Read before Reparent, because these are computed through the current parents.
    Vector3 worldPos = position();
    Vector3 worldAngles = eulerAngles();
    Vector3 worldScale = lossyScale();
    owner->Reparent(newParent ? &newParent->gameObject() : nullptr);
    if (!worldPositionStays) return;
    SetPosition(worldPos);
    SetEulerAngles(worldAngles);
    Transform* p = parent();
    if (p) {
        Vector3 ps = p->lossyScale();
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; under a parent scale
        // of about zero the world value is kept.
        auto safeDiv = [](float v, float s) { return std::fabs(s) < 1e-9f ? v : v / s; };
        localScaleValue = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                           safeDiv(worldScale.z, ps.z)};
    } else {
        localScaleValue = worldScale;
    }
}

int Transform::childCount() const {
    return static_cast<int>(owner->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& kids = owner->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[index]->transform();
}

// An empty path returns this object. Each step takes the first child of that name and does not go
// back, so a later sibling with the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : at->owner->children())
            if (c->name == head) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A child's whole subtree is searched before its next sibling; this object itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
    for (const auto& c : owner->children()) {
        if (c->name == name) return &c->transform();
        if (Transform* t = c->transform().FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    return owner->SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    owner->SetSiblingIndex(1 << 30);
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Affine2 Transform::LocalMatrix() const {
    // Most objects are not rotated; physics walks these matrices for every collider every step.
    if (localEuler.z == 0) return {localScaleValue.x, 0, 0, localScaleValue.y, localPos.x, localPos.y};
    float rad = localEuler.z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scales first, then turns: at 90 degrees with scale (2, 1), the x axis maps to (0, 2).
    return {cs * localScaleValue.x,
            sn * localScaleValue.x,
            -sn * localScaleValue.y,
            cs * localScaleValue.y,
            localPos.x,
            localPos.y};
}

Affine2 Transform::LocalToWorld() const {
    Affine2 m = LocalMatrix();
    // Each parent goes on the left, so its map is applied after those below it.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPos;
    // One walk up the hierarchy: the parents' matrix for x, y and the sum of their z.
    Affine2 m = p->LocalMatrix();
    float z = localPos.z + p->localPos.z;
    for (Transform* q = p->parent(); q; q = q->parent()) {
        m = q->LocalMatrix() * m;
        z += q->localPos.z;
    }
    Vector2 xy = m.Apply(localPos.xy());
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    if (!p) {
        localPos = world;
        return;
    }
    Affine2 m = p->LocalMatrix();
    float z = p->localPos.z;
    for (Transform* q = p->parent(); q; q = q->parent()) {
        m = q->LocalMatrix() * m;
        z += q->localPos.z;
    }
    // Brings the world point into the parent's space; z is a plain offset, so world z 5 under
    // parents summing to 3 is stored as 2.
    Vector2 xy = m.Inverse().Apply(world.xy());
    localPos = {xy.x, xy.y, world.z - z};
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler;
    for (Transform* p = parent(); p; p = p->parent()) e.z += p->localEuler.z;
    return e;
}

void Transform::SetEulerAngles(Vector3 world) {
    float parentZ = 0;
    // Mirrors eulerAngles: under a parent at 30 degrees, a world angle of 50 is stored as 20.
    for (Transform* p = parent(); p; p = p->parent()) parentZ += p->localEuler.z;
    localEuler = {world.x, world.y, world.z - parentZ};
}

// Multiplies axis by axis and ignores rotation, so the skew of a turned child under an unevenly
// scaled parent appears only in LocalToWorld.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScaleValue;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScaleValue.x;
        s.y *= p->localScaleValue.y;
        s.z *= p->localScaleValue.z;
    }
    return s;
}

}  // namespace sh
