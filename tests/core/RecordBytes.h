#pragma once
// Builds saved-record files byte by byte, so a test can make one whose header is right but whose body is not.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/SaveLoadSystem.h"

namespace sh::test {

// The checksum the store writes, computed independently of it.
inline std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, 8);  // the test machine is little-endian
        h = (h ^ w) * 0x100000001b3ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    return h ^ (h >> 32);
}
// `file` with its body replaced by `body` and the length and checksum fixed to match.
inline std::string Reframe(std::string file, std::string body) {
    file.resize(SaveLoadSystem::kHeaderSize);
    std::uint64_t length = body.size(), sum = Checksum(body);
    for (int i = 0; i < 8; ++i) {
        file[16 + i] = static_cast<char>(length >> (8 * i));
        file[24 + i] = static_cast<char>(sum >> (8 * i));
    }
    return file + body;
}

}  // namespace sh::test
