#pragma once
// Colour and style tags in game texts: <color=green>..</color>, <color=#RRGGBB> or #RRGGBBAA, <b>, <i>,
// <size=N> (pixels at the reference scale) or <size=N%>, each closed by its </tag>. Anything that is not a
// well-formed known tag is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sh {

struct TextStyle {
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    // Font size in reference pixels.
    float size = 36;
    constexpr bool operator==(const TextStyle&) const = default;
};

// A stretch of text with one style; `text` is UTF-8 without tags.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// Splits markup into runs, starting from `base`; neighbouring runs of equal style are merged, empty runs
// dropped. Unclosed tags last to the end; a stray closing tag is ignored.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base = {});
// Characters (UTF-8 code points, tags not counted) that the markup shows.
int VisibleCharacterCount(std::string_view markup);
// The markup cut after `visible` shown characters, keeping every tag that opens before the cut (so the
// shown part keeps its colour and style) and dropping the text after it. Negative or too large keeps all.
std::string TruncateRichText(std::string_view markup, int visible);
// The shown text without tags.
std::string StripRichText(std::string_view markup);

}  // namespace sh
