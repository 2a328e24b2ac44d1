#pragma once
// The enumerations shared by every subsystem. The numeric values are stored in saved records and the member
// names are used as strings in level data, analytics values and store keys, so neither may change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sh {

// Item kind. Hand items are Key and Lockpick..Flash_Light; Coin..Flash_Light are used up when picked; the
// paintings are carried at the second anchor.
enum class EPickable : std::int32_t {
    Key = 0,
    Painting_Circle = 1,
    Painting_Diamond = 2,
    Painting_Square = 3,
    Painting_Hexa = 4,
    Painting_Rectangle = 5,
    Null = 6,
    Lockpick = 7,
    Coin = 8,
    Vitamin_Bottle = 9,
    Flash_Light = 10,
};

// Monster kind; also the cause of a hit or a death.
enum class EMonster : std::int32_t {
    None = 0,
    Spider = 1,
    RoomMonster_Creech = 2,
    RoomMonster_Rush = 3,
    RoomMonster_Ambush = 4,
    RoomMonster_Eyes = 5,
    RoomMonster_Halt = 6,
    RoomMonster_Seek = 7,
    RoomMonster_Figure = 8,
    Bendy = 9,
    RoomMonster_Yogi = 10,
    ToiletMon = 11,
    BlackHand = 12,
    BoneFire = 13,
};

// Kind of use prompt.
enum class EInteract : std::int32_t { Interact = 0, Goto = 1, Reward = 2 };

// Saved state of a monster.
enum class EMonsterState : std::int32_t { appear = 0, idle = 1, chase = 2 };

// Member names by value, as level data, analytics and store keys write them; NameOf, EnumFromName and the
// level-data registry all read these, and each table covers its enumeration up to the last member.
inline constexpr std::array<std::string_view, 11> kPickableNames{
    "Key",
    "Painting_Circle",
    "Painting_Diamond",
    "Painting_Square",
    "Painting_Hexa",
    "Painting_Rectangle",
    "Null",
    "Lockpick",
    "Coin",
    "Vitamin_Bottle",
    "Flash_Light",
};
inline constexpr std::array<std::string_view, 14> kMonsterNames{
    "None",
    "Spider",
    "RoomMonster_Creech",
    "RoomMonster_Rush",
    "RoomMonster_Ambush",
    "RoomMonster_Eyes",
    "RoomMonster_Halt",
    "RoomMonster_Seek",
    "RoomMonster_Figure",
    "Bendy",
    "RoomMonster_Yogi",
    "ToiletMon",
    "BlackHand",
    "BoneFire",
};
inline constexpr std::array<std::string_view, 3> kInteractNames{"Interact", "Goto", "Reward"};
inline constexpr std::array<std::string_view, 3> kMonsterStateNames{"appear", "idle", "chase"};

static_assert(kPickableNames.size() == static_cast<std::size_t>(EPickable::Flash_Light) + 1);
static_assert(kMonsterNames.size() == static_cast<std::size_t>(EMonster::BoneFire) + 1);
static_assert(kInteractNames.size() == static_cast<std::size_t>(EInteract::Reward) + 1);
static_assert(kMonsterStateNames.size() == static_cast<std::size_t>(EMonsterState::chase) + 1);

// The member name ("Painting_Circle"), or an empty view for a value outside the enumeration.
std::string_view NameOf(EPickable value);
std::string_view NameOf(EMonster value);
std::string_view NameOf(EInteract value);
std::string_view NameOf(EMonsterState value);

// The member with exactly this name (case-sensitive), or none.
template <class E>
std::optional<E> EnumFromName(std::string_view name);
template <>
std::optional<EPickable> EnumFromName<EPickable>(std::string_view name);
template <>
std::optional<EMonster> EnumFromName<EMonster>(std::string_view name);
template <>
std::optional<EInteract> EnumFromName<EInteract>(std::string_view name);
template <>
std::optional<EMonsterState> EnumFromName<EMonsterState>(std::string_view name);

// Items the player holds in the hand (as opposed to the paintings, carried at the second anchor).
constexpr bool IsHandItem(EPickable p) {
    return p == EPickable::Key || (p >= EPickable::Lockpick && p <= EPickable::Flash_Light);
}
// Items used up at once when picked.
constexpr bool IsConsumable(EPickable p) {
    return p >= EPickable::Coin && p <= EPickable::Flash_Light;
}
constexpr bool IsPainting(EPickable p) {
    return p >= EPickable::Painting_Circle && p <= EPickable::Painting_Rectangle;
}

}  // namespace sh
