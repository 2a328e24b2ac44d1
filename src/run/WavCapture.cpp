/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, and hands it over in
 * a single atomic write.
 */
#include "run/WavCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Files.h"

namespace sh {

namespace {
// Lowest byte first, as WAV requires: 0x0102 in two bytes gives 02 01.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

bool WriteStereoWav(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                    std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 2, 2);  // stereo
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : interleaved) {
        // Clamped before scaling, so 1.5 becomes 32767 instead of overflowing 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    auto r = Files::WriteAtomic(path, out);
    if (!r) error = r.error;
    return static_cast<bool>(r);
}

}  // namespace sh
