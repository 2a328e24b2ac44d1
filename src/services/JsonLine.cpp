/*
 * Appends JSON text piece by piece to a string owned by the caller, which must outlive the writer.
 * A caller alternates a key with its value, or with a nested object that is opened, filled and
 * closed, and ends the line once. A single flag, shared by all nesting levels, decides whether a
 * comma goes before the next key. Nothing checks the order of calls, so a value without a key
 * gives broken JSON.
 */
#include "services/JsonLine.h"

#include <charconv>
#include <cmath>

namespace sh {

namespace {

// The length of the valid UTF-8 sequence at `s[i]`, or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // instead of being read past the end.
    const auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the final 0, as does
    // a continuation byte without a lead byte.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        const unsigned char d = b(i + 1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F)) return 0;  // overlong, surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        const unsigned char d = b(i + 1);
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F)) return 0;  // overlong, beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

JsonLine::JsonLine(std::string& out) : out(out) {
    out.clear();
    out.push_back('{');
}

void JsonLine::Separate() {
    if (!first) out.push_back(',');
    first = false;
}

JsonLine& JsonLine::Key(std::string_view key) {
    Separate();
    Escaped(key);
    out.push_back(':');
    return *this;
}

JsonLine& JsonLine::Text(std::string_view value) {
    Escaped(value);
    return *this;
}

JsonLine& JsonLine::Number(double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return *this;
    }
    // The shortest form that reads back as the same double takes at most 24 characters, so the
    // buffer cannot overflow. 5 comes out as "5" and becomes "5.0"; 1e+22 has an exponent and
    // stays as it is.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<std::size_t>(r.ptr - buffer));
    out.append(digits);
    // A whole number still reads as a double ("0.0"), as the readers of the logs expect of a revenue.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
    return *this;
}

JsonLine& JsonLine::Open() {
    out.push_back('{');
    // The first key inside the new object takes no comma.
    first = true;
    return *this;
}

JsonLine& JsonLine::Close() {
    out.push_back('}');
    // The object just closed was a value of its parent, so the parent's next key needs a comma
    // even when the nested object was empty.
    first = false;
    return *this;
}

void JsonLine::End() {
    out.push_back('}');
}

void JsonLine::Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t n = Utf8Length(text, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so valid text right after a bad byte survives: E2 82
                // 41 gives two replacement characters and then "A".
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
        ++i;
    }
    out.push_back('"');
}

}  // namespace sh
