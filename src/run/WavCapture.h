#pragma once
// Writes a captured mix (stereo, interleaved, [-1, 1]) as a 16-bit PCM WAV file.
#include <string>
#include <vector>

namespace sh {

// False with `error` naming the file when it cannot be written.
bool WriteStereoWav(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                    std::string& error);

}  // namespace sh
