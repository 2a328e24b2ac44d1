/*
 * Converts enum values to names and back through the header's name tables, where a member's
 * numeric value is its index. The overloads and specializations only choose the table for two
 * shared templates.
 */
#include "core/GameTypes.h"

#include <array>

namespace sh {

namespace {
template <class E, std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, E value) {
    auto i = static_cast<std::int32_t>(value);
    // For EMonster, 13 gives "BoneFire", while 14 or -1 gives an empty view instead of reading
    // outside the array.
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)]
                                                     : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    // The matching index is the value itself: "Coin" is found at 8 and becomes EPickable::Coin.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    // No match differs from the name "Null", which returns EPickable::Null.
    return std::nullopt;
}
}  // namespace

std::string_view NameOf(EPickable value) {
    return Lookup(kPickableNames, value);
}
std::string_view NameOf(EMonster value) {
    return Lookup(kMonsterNames, value);
}
std::string_view NameOf(EInteract value) {
    return Lookup(kInteractNames, value);
}
std::string_view NameOf(EMonsterState value) {
    return Lookup(kMonsterStateNames, value);
}

template <>
std::optional<EPickable> EnumFromName<EPickable>(std::string_view name) {
    return Find<EPickable>(kPickableNames, name);
}
template <>
std::optional<EMonster> EnumFromName<EMonster>(std::string_view name) {
    return Find<EMonster>(kMonsterNames, name);
}
template <>
std::optional<EInteract> EnumFromName<EInteract>(std::string_view name) {
    return Find<EInteract>(kInteractNames, name);
}
template <>
std::optional<EMonsterState> EnumFromName<EMonsterState>(std::string_view name) {
    return Find<EMonsterState>(kMonsterStateNames, name);
}

}  // namespace sh
