/*
 * Picks, at compile time, how a field's C++ type is checked, assigned and hashed. Each FieldCodec
 * specialisation offers the same static members: Check for the JSON shape, Apply for the
 * assignment, Digest for the state hash, and kind and Target to describe the field to generic
 * code. Check must have passed before Apply runs, since Apply reads the JSON without testing it.
 * List codecs build on the codec of their element, and the longer routines live in the codec
 * namespace, outside the templates.
 */
#pragma once
// How one data field of a component is read from level data: the shape check done when the file is
// loaded, and the assignment done when a template is built. References name objects by their path
// inside the template ("Door/ExitPivot"; "" is the template's root).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Ref.h"
#include "platform/StateDigest.h"

namespace sh {

class Component;
class GameObject;
class Log;
class TypeRegistry;
class PrefabLibrary;
struct ActionDesc;
struct ComponentType;

// Separates plain values from fields that point at something. The list codec for values selects
// its elements by this kind, which keeps references and templates out of it.
enum class FieldKind { Value, Reference, ReferenceList, Event, PrefabRef, PrefabRefList };

// Live objects of the template instance being built, for resolving references.
struct BuildContext {
    // Paths are resolved below this object; while it is null, every path gives null.
    GameObject* root = nullptr;
    // Must be set when the template has enum fields, as their Apply dereferences it. Events accept
    // null and then find no component actions.
    const TypeRegistry* types = nullptr;
    // May be null; template references then keep their name and hold an empty prefab.
    PrefabLibrary* library = nullptr;
    Log* log = nullptr;
    GameObject* Resolve(const std::string& path) const;
    Component* ResolveComponent(const std::string& path, const ComponentType& type) const;
};

// A named template, resolved when the holder is built.
struct PrefabRef {
    std::string name;
    Prefab prefab;
    // Tells whether the name led to a template, not whether a name was given.
    explicit operator bool() const { return static_cast<bool>(prefab); }
};

// A level-data event: a list of actions on named objects of the same template.
struct LevelEventAction {
    // Set for component actions as well, because Invoke tests it before anything else.
    Ref<GameObject> object;
    Ref<Component> component;  // empty for the object's own actions (GameObject.SetActive)
    // Not owned: it points into the registered component type, which must outlive the event. Null
    // for the object's own actions.
    const ActionDesc* action = nullptr;
    // Kept as JSON because its type depends on the action; it is read when the action runs.
    nlohmann::json arg;
    std::string call;  // "Type.Action", for logs
};

class LevelEvent {
public:
    std::vector<LevelEventAction> actions;
    // Runs the actions in order; an action whose target is gone is skipped.
    void Invoke() const;
    // True when there are no actions at all; actions whose target is gone still count.
    bool empty() const { return actions.empty(); }
};

namespace codec {
std::string CheckBool(const nlohmann::json& j);
std::string CheckInt(const nlohmann::json& j);
std::string CheckFloat(const nlohmann::json& j);
std::string CheckString(const nlohmann::json& j);
std::string CheckVector(const nlohmann::json& j, int minSize, int maxSize);
std::string CheckColor(const nlohmann::json& j);
Color ReadColor(const nlohmann::json& j);
std::string CheckEnum(const nlohmann::json& j, const TypeRegistry& reg, std::type_index e);
// Gives the position of the name in the registered list, for the caller to cast to the enum.
int ReadEnum(const nlohmann::json& j, const TypeRegistry& reg, std::type_index e);
std::string CheckEvent(const nlohmann::json& j);
void ApplyEvent(LevelEvent& ev, const nlohmann::json& j, BuildContext& ctx);
void ApplyPrefab(PrefabRef& ref, const nlohmann::json& j, BuildContext& ctx);
}  // namespace codec

// Declared without a body, so registering a field of an unsupported type fails to compile. Enable
// is there for the specialisations that choose types by a condition.
template <class V, class Enable = void>
struct FieldCodec;

// Shared by codecs whose field points at no object: Target answers void, meaning there is no type
// to look for.
template <class V>
struct ValueCodecBase {
    static constexpr FieldKind kind = FieldKind::Value;
    static std::type_index Target() { return typeid(void); }
};

template <>
struct FieldCodec<bool> : ValueCodecBase<bool> {
    static void Digest(const bool& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckBool(j); }
    static void Apply(bool& v, const nlohmann::json& j, BuildContext&) { v = j.get<bool>(); }
};
template <>
struct FieldCodec<int> : ValueCodecBase<int> {
    static void Digest(const int& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckInt(j); }
    // The conversion cannot overflow, because CheckInt has refused values outside the range of
    // int.
    static void Apply(int& v, const nlohmann::json& j, BuildContext&) { v = j.get<int>(); }
};
template <>
struct FieldCodec<float> : ValueCodecBase<float> {
    static void Digest(const float& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckFloat(j); }
    static void Apply(float& v, const nlohmann::json& j, BuildContext&) { v = j.get<float>(); }
};
template <>
struct FieldCodec<std::string> : ValueCodecBase<std::string> {
    static void Digest(const std::string& v, StateDigest& d) { d.Text(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckString(j); }
    static void Apply(std::string& v, const nlohmann::json& j, BuildContext&) { v = j.get<std::string>(); }
};
template <>
struct FieldCodec<Vector2> : ValueCodecBase<Vector2> {
    static void Digest(const Vector2& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) {
        return codec::CheckVector(j, 2, 2);
    }
    static void Apply(Vector2& v, const nlohmann::json& j, BuildContext&) {
        v = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldCodec<Vector3> : ValueCodecBase<Vector3> {
    static void Digest(const Vector3& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) {
        // The third number is optional: [1, 2] is accepted and Apply reads it as (1, 2, 0).
        return codec::CheckVector(j, 2, 3);
    }
    static void Apply(Vector3& v, const nlohmann::json& j, BuildContext&) {
        v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
    }
};
template <>
struct FieldCodec<Color> : ValueCodecBase<Color> {
    static void Digest(const Color& v, StateDigest& d) { d.Value(v); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckColor(j); }
    static void Apply(Color& v, const nlohmann::json& j, BuildContext&) { v = codec::ReadColor(j); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodecBase<E> {
    // Widened to one fixed type, so the enum's underlying type does not change what goes into the
    // digest.
    static void Digest(const E& v, StateDigest& d) { d.Value(static_cast<std::int64_t>(v)); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg) {
        // The enum's type is the key to its registered names, so a new enum needs its names
        // registered before level data can use it.
        return codec::CheckEnum(j, reg, typeid(E));
    }
    static void Apply(E& v, const nlohmann::json& j, BuildContext& ctx) {
        v = static_cast<E>(codec::ReadEnum(j, *ctx.types, typeid(E)));
    }
};

// A list of plain values.
template <class V>
struct FieldCodec<std::vector<V>, std::enable_if_t<FieldCodec<V>::kind == FieldKind::Value>>
    : ValueCodecBase<V> {
    static void Digest(const std::vector<V>& v, StateDigest& d) requires
        requires(const V& x, StateDigest& sd) {
        // Digest exists just for element types whose codec has one; a list of other values can
        // still be checked and applied.
        FieldCodec<V>::Digest(x, sd);
    }
    {
        d.Value(v.size());
        for (const V& x : v) FieldCodec<V>::Digest(x, d);
    }
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg) {
        // Because this codec's own kind is Value, lists can nest. An error then carries both
        // positions, as in "[1]: [0]: expected a whole number".
        if (!j.is_array()) return "expected a list";
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string e = FieldCodec<V>::Check(j[i], reg);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        return {};
    }
    static void Apply(std::vector<V>& v, const nlohmann::json& j, BuildContext& ctx) {
        // The list from the data replaces the field's default contents; it does not add to them.
        v.clear();
        for (const auto& e : j) {
            // Starts from a value-initialised element, so nothing carries over from the one before
            // it.
            V x{};
            FieldCodec<V>::Apply(x, e, ctx);
            v.push_back(x);
        }
    }
};

// An object of the template, by path.
template <>
struct FieldCodec<Ref<GameObject>> {
    // Hashes what the reference points at now, so a change of target during play shows up in the
    // digest.
    static void Digest(const Ref<GameObject>& v, StateDigest& d) { d.Target(v.get()); }
    static constexpr FieldKind kind = FieldKind::Reference;
    // Names the type that the path has to lead to, so generic code can compare it with the object
    // found there.
    static std::type_index Target() { return typeid(GameObject); }
    // Proves just that the path is a string. Whether it leads anywhere depends on the template and
    // comes out in Apply.
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckString(j); }
    static void Apply(Ref<GameObject>& v, const nlohmann::json& j, BuildContext& ctx) {
        // A path that is not found leaves the reference empty.
        v = ctx.Resolve(j.get<std::string>());
    }
};

// A component of the template: the first one of type C on the object at the path.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>> {
    static void Digest(const Ref<C>& v, StateDigest& d) { d.Target(v.get()); }
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::type_index Target() { return typeid(C); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckString(j); }
    static void Apply(Ref<C>& v, const nlohmann::json& j, BuildContext& ctx) {
        GameObject* o = ctx.Resolve(j.get<std::string>());
        // Empties the reference both when the object is missing and when it has no such component,
        // so an earlier value does not survive a failed lookup.
        v = o ? o->template GetComponent<C>() : nullptr;
    }
};

template <class C>
struct FieldCodec<std::vector<Ref<C>>> {
    static void Digest(const std::vector<Ref<C>>& v, StateDigest& d) {
        // The length goes in first, so that neighbouring lists cannot blend: [a], [b, c] and [a,
        // b], [c] hash different sequences.
        d.Value(v.size());
        for (const auto& r : v) d.Target(r.get());
    }
    static constexpr FieldKind kind = FieldKind::ReferenceList;
    // The element's type, the same as for a single reference; kind is what tells the two apart.
    static std::type_index Target() { return FieldCodec<Ref<C>>::Target(); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) {
        if (!j.is_array()) return "expected a list of paths";
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_string()) return "[" + std::to_string(i) + "]: expected a path";
        return {};
    }
    static void Apply(std::vector<Ref<C>>& v, const nlohmann::json& j, BuildContext& ctx) {
        v.clear();
        for (const auto& e : j) {
            Ref<C> r;
            FieldCodec<Ref<C>>::Apply(r, e, ctx);
            // Unresolved paths are added as empty references, so positions in the field match
            // positions in the data. Code that walks the list has to test its entries.
            v.push_back(r);
        }
    }
};

template <>
struct FieldCodec<LevelEvent> {
    // Covers the number of actions and not their content, so swapping one action for another
    // leaves the digest unchanged.
    static void Digest(const LevelEvent& v, StateDigest& d) { d.Value(v.actions.size()); }
    static constexpr FieldKind kind = FieldKind::Event;
    // The actions may point at objects of different types, so there is no single type to name
    // here.
    static std::type_index Target() { return typeid(void); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckEvent(j); }
    static void Apply(LevelEvent& v, const nlohmann::json& j, BuildContext& ctx) {
        codec::ApplyEvent(v, j, ctx);
    }
};

template <>
struct FieldCodec<PrefabRef> {
    // The name stands for the template, so the digest does not walk the template's content.
    static void Digest(const PrefabRef& v, StateDigest& d) { d.Text(v.name); }
    static constexpr FieldKind kind = FieldKind::PrefabRef;
    static std::type_index Target() { return typeid(void); }
    // A name that the library lacks passes this check; the prefab is looked up in ApplyPrefab.
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) { return codec::CheckString(j); }
    static void Apply(PrefabRef& v, const nlohmann::json& j, BuildContext& ctx) {
        codec::ApplyPrefab(v, j, ctx);
    }
};

// A specialisation of its own, since the list codec for values does not accept elements of the
// PrefabRef kind.
template <>
struct FieldCodec<std::vector<PrefabRef>> {
    static void Digest(const std::vector<PrefabRef>& v, StateDigest& d) {
        d.Value(v.size());
        // Names go in by list order, so the same templates in another order give a different
        // sequence.
        for (const auto& r : v) d.Text(r.name);
    }
    static constexpr FieldKind kind = FieldKind::PrefabRefList;
    static std::type_index Target() { return typeid(void); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&) {
        if (!j.is_array()) return "expected a list of template names";
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_string()) return "[" + std::to_string(i) + "]: expected a template name";
        return {};
    }
    static void Apply(std::vector<PrefabRef>& v, const nlohmann::json& j, BuildContext& ctx) {
        v.clear();
        for (const auto& e : j) {
            PrefabRef r;
            codec::ApplyPrefab(r, e, ctx);
            // Entries keep the order of the data, and one without a prefab stays in the list with
            // its name; its bool test tells the two cases apart.
            v.push_back(std::move(r));
        }
    }
};

}  // namespace sh
