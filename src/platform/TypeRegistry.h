#pragma once
// Component types that level data can name: how to add each one, its data fields and the actions that
// level-data events may call on it. One registry per engine; the platform and the game register theirs
// at start-up.
//
//   types.Register<Door>("Door", "Furniture")
//       .Field("isWoodDoor", &Door::isWoodDoor)
//       .Field("exitPivot", &Door::exitPivot)      // Ref<GameObject>: a path inside the template
//       .Action("Unlock", &Door::Unlock);
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/DataError.h"
#include "platform/FieldCodec.h"
#include "platform/GameObject.h"

namespace sh {

class Component;
class GameObject;
class TypeRegistry;

struct FieldDesc {
    std::string name;
    FieldKind kind;
    std::type_index target = typeid(void);  // for references: the component type the target must carry
    // Returns an empty string when the value fits, else what is wrong with it.
    std::function<std::string(const nlohmann::json&, const TypeRegistry&)> check;
    std::function<void(Component&, const nlohmann::json&, BuildContext&)> apply;
    // Adds the component's current value to a state digest; null where the value cannot be read back
    // (fields written through a setter, codecs without a digest).
    std::function<void(const Component&, StateDigest&)> digest;
    // For value fields that name templates inside their value: (path below the field, template name) pairs,
    // checked against the loaded templates. Null for the others.
    std::function<std::vector<std::pair<std::string, std::string>>(const nlohmann::json&)> templateNames;
};

template <class V>
concept Digestible = requires(const V& v, StateDigest& d) {
    FieldCodec<V>::Digest(v, d);
};

template <class V>
concept NamesTemplates = requires(const nlohmann::json& j) {
    FieldCodec<V>::TemplateNames(j);
};

enum class ArgKind { None, Bool, Int, Float, String };

struct ActionDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const nlohmann::json& arg)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    const ComponentType* base = nullptr;
    std::function<Component*(GameObject&)> add;        // null for abstract bases
    std::function<bool(const Component&)> isInstance;  // the component is of this type or derives from it
    std::vector<FieldDesc> fields;
    std::vector<ActionDesc> actions;
    // Checks of one component's fields taken together (after nested-template overrides are applied), run
    // once every template is loaded; each problem is appended at `where.At(".field", what)`.
    std::function<void(const nlohmann::json& fields, const DataSite& where, DataErrors& errors)> validate;

    const FieldDesc* FindField(const std::string& field) const;
    const ActionDesc* FindAction(const std::string& action) const;
    // This type is `t` or derives from it, by the registered base chain.
    bool IsA(std::type_index t) const;
};

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentType& t, TypeRegistry& r) : type(t), registry(r) {}

    // `member` may be declared in a base class of T (an interface that carries the data its callers read).
    template <class V, class B>
    requires(std::is_base_of_v<B, T> && !std::is_function_v<V>) TypeBuilder& Field(const std::string& name,
                                                                                   V B::*member) {
        return FieldAt<V>(name, [member](auto& c) -> auto& { return c.*member; });
    }
    // A field of the component's definition struct (`def` of type D): level data writes `name` at the
    // component's top level, as for a plain field.
    template <class V, class D, class B>
    requires(std::is_base_of_v<B, T> && !std::is_function_v<V>) TypeBuilder& Field(const std::string& name,
                                                                                   D B::*def, V D::*member) {
        return FieldAt<V>(name, [def, member](auto& c) -> auto& { return (c.*def).*member; });
    }
    // A field written through a setter, for components that keep their state private.
    template <class V>
    TypeBuilder& Field(const std::string& name, void (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        FieldDesc f;
        f.name = name;
        f.kind = FieldCodec<Value>::kind;
        f.target = FieldCodec<Value>::Target();
        f.check = [](const nlohmann::json& j, const TypeRegistry& reg) {
            return FieldCodec<Value>::Check(j, reg);
        };
        f.apply = [setter](Component& c, const nlohmann::json& j, BuildContext& ctx) {
            Value v{};
            FieldCodec<Value>::Apply(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        type.fields.push_back(std::move(f));
        return *this;
    }
    // A check of the component's fields together; see ComponentType::validate.
    TypeBuilder& Validate(
        std::function<void(const nlohmann::json& fields, const DataSite& where, DataErrors& errors)> fn) {
        type.validate = std::move(fn);
        return *this;
    }
    TypeBuilder& Action(const std::string& name, void (T::*fn)()) {
        type.actions.push_back(
            {name, ArgKind::None, [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& Action(const std::string& name, void (T::*fn)(bool)) {
        type.actions.push_back({name, ArgKind::Bool, [fn](Component& c, const nlohmann::json& a) {
                                    (static_cast<T&>(c).*fn)(a.get<bool>());
                                }});
        return *this;
    }
    TypeBuilder& Action(const std::string& name, void (T::*fn)(int)) {
        type.actions.push_back({name, ArgKind::Int, [fn](Component& c, const nlohmann::json& a) {
                                    (static_cast<T&>(c).*fn)(a.get<int>());
                                }});
        return *this;
    }
    TypeBuilder& Action(const std::string& name, void (T::*fn)(float)) {
        type.actions.push_back({name, ArgKind::Float, [fn](Component& c, const nlohmann::json& a) {
                                    (static_cast<T&>(c).*fn)(a.get<float>());
                                }});
        return *this;
    }
    TypeBuilder& Action(const std::string& name, void (T::*fn)(std::string)) {
        type.actions.push_back({name, ArgKind::String, [fn](Component& c, const nlohmann::json& a) {
                                    (static_cast<T&>(c).*fn)(a.get<std::string>());
                                }});
        return *this;
    }

private:
    // The one place a field description is made; `at` reaches the value inside a T (or a const T).
    template <class V, class At>
    TypeBuilder& FieldAt(const std::string& name, At at) {
        FieldDesc f;
        f.name = name;
        f.kind = FieldCodec<V>::kind;
        f.target = FieldCodec<V>::Target();
        f.check = [](const nlohmann::json& j, const TypeRegistry& reg) {
            return FieldCodec<V>::Check(j, reg);
        };
        f.apply = [at](Component& c, const nlohmann::json& j, BuildContext& ctx) {
            FieldCodec<V>::Apply(at(static_cast<T&>(c)), j, ctx);
        };
        if constexpr (NamesTemplates<V>)
            f.templateNames = [](const nlohmann::json& j) { return FieldCodec<V>::TemplateNames(j); };
        if constexpr (Digestible<V>)
            f.digest = [at](const Component& c, StateDigest& d) {
                FieldCodec<V>::Digest(at(static_cast<const T&>(c)), d);
            };
        type.fields.push_back(std::move(f));
        return *this;
    }

    ComponentType& type;
    TypeRegistry& registry;
};

class TypeRegistry {
public:
    TypeRegistry();

    // Registers T under `name`; with a base name, T also has every field and action of that base type.
    // An abstract T (or one without a default constructor) can only be a base.
    template <class T>
    TypeBuilder<T> Register(const std::string& name, const std::string& baseName = {}) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->type = typeid(T);
        t->base = baseName.empty() ? nullptr : Find(baseName);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t->add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        ComponentType& ref = *t;
        byName[name] = std::move(t);
        byType[typeid(T)] = &ref;
        return TypeBuilder<T>(ref, *this);
    }
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* FindByIndex(std::type_index t) const {
        auto it = byType.find(t);
        return it == byType.end() ? nullptr : it->second;
    }
    template <class T>
    const ComponentType* FindFor() const {
        return FindByIndex(typeid(T));
    }

    // Names of an enumeration's members by value (0, 1, 2, ...), as level data writes them.
    template <class E>
    void RegisterEnum(std::vector<std::string> names) {
        enums[typeid(E)] = std::move(names);
    }
    // From an enumeration's name table (the one its NameOf reads), so the two cannot differ.
    template <class E, std::size_t N>
    void RegisterEnum(const std::array<std::string_view, N>& names) {
        RegisterEnum<E>(std::vector<std::string>(names.begin(), names.end()));
    }
    const std::vector<std::string>* EnumNames(std::type_index e) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, ComponentType*> byType;
    std::map<std::type_index, std::vector<std::string>> enums;
};

}  // namespace sh
