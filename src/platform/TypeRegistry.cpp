/*
 * Looks up registered component types, their fields and actions, and enumeration names, giving
 * null when nothing matches. Field and action searches climb the base chain, so a type also offers
 * what its bases registered.
 */
#include "platform/TypeRegistry.h"

namespace sh {

// The nearest type wins, so a derived field hides a base field of the same name. The pointer leads
// into a vector that registering another field may reallocate.
const FieldDesc* ComponentType::FindField(const std::string& field) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const ActionDesc* ComponentType::FindAction(const std::string& action) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& a : t->actions)
            if (a.name == action) return &a;
    return nullptr;
}

bool ComponentType::IsA(std::type_index t) const {
    for (const ComponentType* c = this; c; c = c->base)
        if (c->type == t) return true;
    return false;
}

TypeRegistry::TypeRegistry() = default;

const ComponentType* TypeRegistry::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const std::vector<std::string>* TypeRegistry::EnumNames(std::type_index e) const {
    auto it = enums.find(e);
    return it == enums.end() ? nullptr : &it->second;
}

}  // namespace sh
