#pragma once
// Position, rotation and scale of a game object relative to its parent. The hierarchy itself lives in
// GameObject; Transform gives the usual navigation on top of it.
#include <string_view>

#include "platform/Math.h"

namespace sh {

class GameObject;

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    GameObject& gameObject() const { return *owner; }

    Transform* parent() const;
    // Re-parents this object; with worldPositionStays it keeps its world position, angle and scale.
    // A null parent makes it a root of the scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // First object with this name anywhere below, depth first.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p) { localPos = p; }
    Vector3 localEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vector3 e) { localEuler = e; }
    Vector3 localScale() const { return localScaleValue; }
    void SetLocalScale(Vector3 s) { localScaleValue = s; }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    // World angles: the sum of the z angles up the hierarchy (x and y are kept local).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 worldAngles);
    Vector3 lossyScale() const;
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    Affine2 LocalMatrix() const;
    Affine2 LocalToWorld() const;
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }
    // The object's x axis in world space, unit length.
    Vector2 right() const { return LocalToWorld().ApplyVector({1, 0}).normalized(); }

private:
    GameObject* owner;
    Vector3 localPos{0, 0, 0};
    Vector3 localEuler{0, 0, 0};
    Vector3 localScaleValue{1, 1, 1};
};

}  // namespace sh
