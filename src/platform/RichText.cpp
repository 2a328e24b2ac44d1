/*
 * Turns tagged game text into styled runs, and counts, cuts or strips it. MatchTag alone decides
 * what is a tag: the parser, the counter and the truncator each ask it at a '<', step over the
 * whole tag when it matches, and otherwise take the '<' as an ordinary character. Because they
 * share that test, they agree on which characters are visible. Nothing is kept between calls.
 */
#include "platform/RichText.h"

#include <charconv>
#include <optional>

namespace sh {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

// An opening Color tag fills `color`, and an opening Size tag fills `size` and `percent`; for
// other tags these keep their defaults.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
    bool percent = false;
    std::size_t length = 0;  // characters of markup the tag takes, '<' to '>'
};

// Folds only ASCII A to Z, so the result does not depend on the locale.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Returns -1 for a character that is not a hex digit; ParseColor tests for it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a hex code or a colour name, optionally in matching quotes. An empty result makes MatchTag
// refuse the tag, so the markup is shown as text.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return std::nullopt;
        // Alpha stays 1 when the code gives only three channels.
        float ch[4] = {1, 1, 1, 1};
        const bool shortForm = v.size() <= 4;
        const std::size_t n = shortForm ? v.size() : v.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            int value;
            if (shortForm) {
                int d = HexDigit(v[i]);
                if (d < 0) return std::nullopt;
                // Doubles the digit: 8 becomes 8 * 17 = 136, the same as 88 in the long form.
                value = d * 17;
            } else {
                int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                value = hi * 16 + lo;
            }
            ch[i] = value / 255.f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5f, 0}},     {"purple", {0.63f, 0.13f, 0.94f}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
        {"cyan", {0, 1, 1}},          {"magenta", {1, 0, 1}},
    };
    for (const auto& n : kNames)
        if (IEquals(v, n.name)) return n.color;
    return std::nullopt;
}

// The tag starting at markup[0] == '<', or nothing when it is not a well-formed known tag.
std::optional<Tag> MatchTag(std::string_view markup) {
    // The first '>' ends the candidate, even past another '<'. In "a < b <b>" the first '<' yields
    // the unknown name " b <b" and stays text; the caller then moves on one character and still
    // finds the real <b>.
    std::size_t end = markup.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = markup.substr(1, end - 1);
    Tag tag{};
    tag.length = end + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body, value;
    if (std::size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    if (IEquals(name, "b"))
        tag.kind = TagKind::Bold;
    else if (IEquals(name, "i"))
        tag.kind = TagKind::Italic;
    else if (IEquals(name, "color"))
        tag.kind = TagKind::Color;
    else if (IEquals(name, "size"))
        tag.kind = TagKind::Size;
    else
        return std::nullopt;
    const bool wantsValue = !tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size);
    // Refuses an opening <color> or <size> without a value, and <b> or <i> with one.
    if (wantsValue != !value.empty() && !tag.closing) return std::nullopt;
    if (tag.closing && !value.empty()) return std::nullopt;
    if (tag.closing) return tag;
    if (tag.kind == TagKind::Color) {
        auto c = ParseColor(value);
        if (!c) return std::nullopt;
        tag.color = *c;
    } else if (tag.kind == TagKind::Size) {
        if (!value.empty() && value.back() == '%') {
            tag.percent = true;
            value.remove_suffix(1);
        }
        float n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must fill the whole value, so "12px" is refused. Writing !(n > 0) also turns
        // away NaN, which n <= 0 would let through.
        if (ec != std::errc() || p != value.data() + value.size() || !(n > 0) || n > 10000)
            return std::nullopt;
        tag.size = n;
    }
    return tag;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Colours and sizes are stacks, so a closing tag brings back the enclosing value; bold and italic
// are depth counters. Each kind is tracked separately, so tags of different kinds may overlap
// without nesting properly. Bold or italic set in `base` cannot be closed by a tag.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    auto style = [&] {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    };
    std::string pending;
    TextStyle pendingStyle = style();
    auto flush = [&] {
        if (pending.empty()) return;
        // Tags that change nothing leave no split: "a<b></b>b" gives the single run "ab".
        if (!runs.empty() && runs.back().style == pendingStyle)
            runs.back().text += pending;
        else
            runs.push_back({pending, pendingStyle});
        pending.clear();
    };
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            if (auto tag = MatchTag(markup.substr(i))) {
                // Must come before the state changes, since the pending text belongs to the style
                // in force before this tag.
                flush();
                switch (tag->kind) {
                    case TagKind::Bold:
                        bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
                        break;
                    case TagKind::Italic:
                        italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
                        break;
                    case TagKind::Color:
                        if (tag->closing) {
                            if (!colors.empty()) colors.pop_back();
                        } else {
                            colors.push_back(tag->color);
                        }
                        break;
                    case TagKind::Size:
                        if (tag->closing) {
                            if (!sizes.empty()) sizes.pop_back();
                        } else {
                            // A percentage applies to the enclosing size, not to the base: with
                            // base 36, <size=50%> gives 18 and another one inside it gives 9.
                            float current = sizes.empty() ? base.size : sizes.back();
                            sizes.push_back(tag->percent ? current * tag->size / 100.f : tag->size);
                        }
                        break;
                }
                pendingStyle = style();
                i += tag->length;
                continue;
            }
        }
        pending += markup[i];
        ++i;
    }
    flush();
    return runs;
}

int VisibleCharacterCount(std::string_view markup) {
    int count = 0;
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<')
            if (auto tag = MatchTag(markup.substr(i))) {
                i += tag->length;
                continue;
            }
        // Counts only the first byte of each UTF-8 sequence, so a two-byte letter adds one.
        if (!IsContinuationByte(markup[i])) ++count;
        ++i;
    }
    return count;
}

// Tags are copied even after the cut, so closing tags survive: "<b>abc</b>" with `visible` 2
// becomes "<b>ab</b>".
std::string TruncateRichText(std::string_view markup, int visible) {
    if (visible < 0) return std::string(markup);
    std::string out;
    out.reserve(markup.size());
    int shown = 0;
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<')
            if (auto tag = MatchTag(markup.substr(i))) {
                out.append(markup.substr(i, tag->length));
                i += tag->length;
                continue;
            }
        // Takes a lead byte together with its continuation bytes, so the cut never splits a
        // character.
        std::size_t len = 1;
        while (i + len < markup.size() && IsContinuationByte(markup[i + len])) ++len;
        if (shown < visible) {
            out.append(markup.substr(i, len));
            ++shown;
        }
        i += len;
    }
    return out;
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    for (const auto& run : ParseRichText(markup)) out += run.text;
    return out;
}

}  // namespace sh
