#include "platform/Text.h"

namespace sh {

Vector2 Text::AlignmentFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace sh
