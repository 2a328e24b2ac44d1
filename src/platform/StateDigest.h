#pragma once
// A running digest (FNV-1a) of game state, for checking that a seeded run repeats itself frame for frame.
// Only values that repeat between runs go in: names and numbers, never addresses.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sh {

class GameObject;
class Component;

class StateDigest {
public:
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // For plain values without padding (numbers, flags, vectors of floats).
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(std::string_view s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    // A reference: whether it is set and alive, and the name of its object.
    void Target(const GameObject* o);
    void Target(const Component* c);
    std::uint64_t value() const { return h; }

private:
    std::uint64_t h = 1469598103934665603ull;
};

}  // namespace sh
