#pragma once
// The archive saved records are read with: cereal's binary format, but it refuses what a damaged or crafted
// file could use to hurt the game instead of trusting it. A list or text length larger than the bytes left
// in the body is refused before anything is allocated (each element takes at least one byte), a truth value
// other than 0 or 1 is refused, and so is a number that is not finite or beyond kMaxDataMagnitude: such a
// value would reach physics, transforms or timers.
#include <cereal/archives/binary.hpp>
#include <cereal/cereal.hpp>
#include <cereal/types/memory.hpp>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/Math.h"

namespace sh {

class RecordInputArchive : public cereal::InputArchive<RecordInputArchive, cereal::AllowEmptyClassElision> {
public:
    RecordInputArchive(const char* data, std::size_t size)
        : cereal::InputArchive<RecordInputArchive, cereal::AllowEmptyClassElision>(this),
          at(data),
          end(data + size) {}

    void loadBinary(void* data, std::size_t size) {
        if (size > Left())
            throw cereal::Exception("the record ends early: " + std::to_string(size) + " bytes wanted, " +
                                    std::to_string(Left()) + " left");
        std::memcpy(data, at, size);
        at += size;
    }
    std::size_t Left() const { return static_cast<std::size_t>(end - at); }

    // A shared record is kept with its kind, so that a later reference to it as another kind (a door read
    // where an item belongs) is refused rather than used as the wrong type.
    template <class Plain>
    void ShareRecord(std::uint32_t id, const std::shared_ptr<Plain>& ptr) {
        registerSharedPointer(id, ptr);
        sharedKinds.insert_or_assign(id & ~cereal::detail::msb_32bit, std::type_index(typeid(Plain)));
    }
    template <class Plain>
    std::shared_ptr<Plain> SharedRecord(std::uint32_t id) {
        if (id == 0) return nullptr;
        auto kind = sharedKinds.find(id);
        if (kind != sharedKinds.end() && kind->second != std::type_index(typeid(Plain)))
            throw cereal::Exception("a shared record of another kind (" + std::to_string(id) + ")");
        return std::static_pointer_cast<Plain>(getSharedPointer(id));
    }

private:
    const char* at;
    const char* end;
    std::unordered_map<std::uint32_t, std::type_index> sharedKinds;
};

template <class T>
inline std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar, T& t) {
    if constexpr (std::is_same_v<T, bool>) {
        unsigned char byte = 0;
        ar.loadBinary(&byte, 1);
        if (byte > 1) throw cereal::Exception("a truth value of " + std::to_string(byte) + ", not 0 or 1");
        t = byte != 0;
    } else {
        ar.loadBinary(&t, sizeof t);
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(t)) throw cereal::Exception("a number that is not finite");
            if (!InDataRange(t)) throw cereal::Exception("a number out of range: " + std::to_string(t));
        }
    }
}

template <class T>
inline void CEREAL_SERIALIZE_FUNCTION_NAME(RecordInputArchive& ar, cereal::NameValuePair<T>& t) {
    ar(t.value);
}

template <class T>
inline void CEREAL_SERIALIZE_FUNCTION_NAME(RecordInputArchive& ar, cereal::SizeTag<T>& t) {
    ar(t.size);
    if (static_cast<std::size_t>(t.size) > ar.Left())
        throw cereal::Exception("a length of " + std::to_string(t.size) + " with only " +
                                std::to_string(ar.Left()) + " bytes left");
}

// As cereal's own shared_ptr load, except that a record is only shared once it is complete: a crafted file
// cannot make a record hold itself (a cycle the shared pointers would never free), nor refer to one as
// another kind.
template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar,
                                      cereal::memory_detail::PtrWrapper<std::shared_ptr<T>&>& wrapper) {
    std::uint32_t id = 0;
    ar(id);
    using Plain = std::remove_const_t<T>;
    if (id & cereal::detail::msb_32bit) {
        std::shared_ptr<Plain> ptr(
            cereal::detail::Construct<Plain, RecordInputArchive>::load_andor_construct());
        ar(*ptr);
        ar.ShareRecord(id, ptr);
        wrapper.ptr = std::move(ptr);
    } else {
        wrapper.ptr = ar.SharedRecord<Plain>(id);
    }
}

template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar, cereal::BinaryData<T>& bd) {
    ar.loadBinary(bd.data, static_cast<std::size_t>(bd.size));
}

}  // namespace sh

CEREAL_REGISTER_ARCHIVE(sh::RecordInputArchive)

namespace cereal::traits::detail {
template <>
struct get_output_from_input<sh::RecordInputArchive> {
    using type = cereal::BinaryOutputArchive;
};
}  // namespace cereal::traits::detail
