#include "core/Extension.h"

#include <cstdlib>

namespace sh {

std::string Extension::ConvertToStt(int number, int stringlength) {
    // Through 64 bits, so the most negative int has an absolute value.
    long long value = number;
    std::string digits = std::to_string(std::llabs(value));
    std::string out = value < 0 ? "-" : "";
    if (static_cast<long long>(digits.size()) < stringlength)
        out.append(static_cast<std::size_t>(stringlength) - digits.size(), '0');
    return out + digits;
}

}  // namespace sh
