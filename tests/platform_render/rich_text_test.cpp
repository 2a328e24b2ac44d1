// Colour and style tags, and cutting marked-up text for per-character typing.
#include <gtest/gtest.h>

#include "platform/RichText.h"

namespace sh {
namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The default size of 36 stands for the size text has when no tag changes it, since ParseRichText
// is called below without a base style. The relative size tag relies on it too: 50% of 36 gives
// the 18 expected for "half".
TextStyle Styled(Color c, bool bold = false, bool italic = false, float size = 36) {
    TextStyle s;
    s.color = c;
    s.bold = bold;
    s.italic = italic;
    s.size = size;
    return s;
}

// Each case pins down the whole run list: where the text is split, and the colour, weight, slant
// and size of each piece. A closing tag brings back the style that was in force before its opening
// tag, so "out" is red again after the nested green ends. A tag pair with no text between yields
// no run at all.
TEST(RichText, TagsBecomeRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", Styled(kWhite)}}},
        {"Need a <color=green>Key</color>!",
         {{"Need a ", Styled(kWhite)}, {"Key", Styled(kGreen)}, {"!", Styled(kWhite)}}},
        {"<color=#FF8000>warm</color>", {{"warm", Styled({1, 128 / 255.f, 0, 1})}}},
        {"<color=#00000080>shadow</color>", {{"shadow", Styled({0, 0, 0, 128 / 255.f})}}},
        {"<b>bold <i>both</i></b> none",
         {{"bold ", Styled(kWhite, true)}, {"both", Styled(kWhite, true, true)}, {" none", Styled(kWhite)}}},
        {"<size=72>big</size><size=50%>half</size>",
         {{"big", Styled(kWhite, false, false, 72)}, {"half", Styled(kWhite, false, false, 18)}}},
        {"<color=red><color=green>in</color>out</color>",
         {{"in", Styled(kGreen)}, {"out", Styled({1, 0, 0, 1})}}},
        // Not a known, well-formed tag: shown as written.
        {"a <wave>b</wave> <color=nope>c</color> 1 < 2",
         {{"a <wave>b</wave> <color=nope>c 1 < 2", Styled(kWhite)}}},
        {"<b>unclosed", {{"unclosed", Styled(kWhite, true)}}},
        {"</b>stray", {{"stray", Styled(kWhite)}}},
        {"<color=green></color>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
}

// TruncateRichText returns markup, not plain text, so each cut is fed back through StripRichText
// for its letters and ParseRichText for its styling. A count beyond the end and a count of -1 both
// give the whole text.
TEST(RichText, TypingShowsAPrefixThatKeepsItsTags) {
    struct Case {
        const char* markup;
        int visible;
        const char* shown;  // the visible text
        std::vector<TextRun> runs;
    };
    // Eleven visible characters: seven white, three green, one white. A count of 8 therefore cuts
    // inside the colour tag, and 10 stops right after the green word.
    const char* hint = "Need a <color=green>Key</color>!";
    const Case cases[] = {
        {hint, 0, "", {}},
        {hint, 5, "Need ", {{"Need ", Styled(kWhite)}}},
        {hint, 8, "Need a K", {{"Need a ", Styled(kWhite)}, {"K", Styled(kGreen)}}},
        {hint, 10, "Need a Key", {{"Need a ", Styled(kWhite)}, {"Key", Styled(kGreen)}}},
        {hint,
         11,
         "Need a Key!",
         {{"Need a ", Styled(kWhite)}, {"Key", Styled(kGreen)}, {"!", Styled(kWhite)}}},
        {hint,
         99,
         "Need a Key!",
         {{"Need a ", Styled(kWhite)}, {"Key", Styled(kGreen)}, {"!", Styled(kWhite)}}},
        {hint,
         -1,
         "Need a Key!",
         {{"Need a ", Styled(kWhite)}, {"Key", Styled(kGreen)}, {"!", Styled(kWhite)}}},
        // Multi-byte characters count once and are never cut in half.
        {"<b>né</b>ë", 2, "né", {{"né", Styled(kWhite, true)}}},
        {"<b>né</b>ë", 3, "néë", {{"né", Styled(kWhite, true)}, {"ë", Styled(kWhite)}}},
    };
    for (const auto& c : cases) {
        const std::string cut = TruncateRichText(c.markup, c.visible);
        EXPECT_EQ(StripRichText(cut), c.shown) << c.markup << " @" << c.visible;
        EXPECT_EQ(ParseRichText(cut), c.runs) << c.markup << " @" << c.visible;
    }
}

TEST(RichText, VisibleCharacterCountIgnoresTags) {
    EXPECT_EQ(VisibleCharacterCount("Need a <color=green>Key</color>!"), 11);
    EXPECT_EQ(VisibleCharacterCount("<b><i></i></b>"), 0);
    // Six characters: n, é, the space, and the three of "<x>", which is no known tag and so counts
    // as text. The é takes two bytes in UTF-8 but counts once.
    EXPECT_EQ(VisibleCharacterCount("né <x>"), 6);
}

}  // namespace
}  // namespace sh
