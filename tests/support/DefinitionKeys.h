#pragma once
// Tables of a component type's level-data keys with how to read each one's field back: every key is
// written through the registry the way a template writes it, then every field is read, so a key wired to a
// neighbour's field shows as a wrong value.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/TypeRegistry.h"

namespace sh::test {

struct DefinitionKey {
    const char* key;
    // What the template writes; null: a whole number of its own (2, 3, ... in table order).
    nlohmann::json value;
    std::function<nlohmann::json(const Component&)> read;
};

struct DefinitionKeys {
    const char* type;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<DefinitionKey> keys;
};

template <class T>
DefinitionKey Key(const char* key, std::function<nlohmann::json(const T&)> read) {
    return {key, nullptr, [read](const Component& c) { return read(static_cast<const T&>(c)); }};
}
// For values that are not a plain number: distinct per key and exact in a float (0.25, not 0.1).
template <class T>
DefinitionKey Key(const char* key, nlohmann::json value, std::function<nlohmann::json(const T&)> read) {
    DefinitionKey k = Key<T>(key, std::move(read));
    k.value = std::move(value);
    return k;
}

template <class T>
std::function<std::unique_ptr<Component>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// Numbers compare by value whatever their kind (2 equals 2.0f).
inline void ExpectEachKeyReachesItsOwnField(const TypeRegistry& types,
                                            const std::vector<DefinitionKeys>& table) {
    BuildContext ctx;
    ctx.types = &types;
    for (const DefinitionKeys& entry : table) {
        const ComponentType* type = types.Find(entry.type);
        ASSERT_NE(type, nullptr) << entry.type;
        std::unique_ptr<Component> c = entry.make();
        auto valueOf = [&](std::size_t i) {
            const nlohmann::json& v = entry.keys[i].value;
            return v.is_null() ? nlohmann::json(static_cast<int>(i) + 2) : v;
        };
        for (std::size_t i = 0; i < entry.keys.size(); ++i) {
            const FieldDesc* field = type->FindField(entry.keys[i].key);
            ASSERT_NE(field, nullptr) << entry.type << "." << entry.keys[i].key;
            ASSERT_EQ(field->check(valueOf(i), types), "") << entry.type << "." << entry.keys[i].key;
            field->apply(*c, valueOf(i), ctx);
        }
        for (std::size_t i = 0; i < entry.keys.size(); ++i)
            EXPECT_EQ(entry.keys[i].read(*c), valueOf(i)) << entry.type << "." << entry.keys[i].key;
    }
}

}  // namespace sh::test
