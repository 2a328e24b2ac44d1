/*
 * Finds font files at construction, then turns text requests into textures held in a map keyed by
 * the request. Get looks up an entry and on a miss has Rasterise lay out and paint the text;
 * Measure runs the same layout without painting. Rasterise takes its fonts from Font, which keeps
 * each opened size and style until destruction. Get stamps entries with a frame counter, and
 * EndFrame destroys those whose stamp is too old, so the textures belong to the cache and callers
 * must not free or hold on to them. With no font found, texts come out with zero size.
 */
#include "platform/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/Files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/Log.h"

namespace sh {

namespace {

// Path of the best match for `pattern`, and its family.
std::string MatchFont(FcConfig* config, const char* pattern, std::string* family) {
    // The pattern is a fontconfig name such as "DejaVu Sans:style=Bold"; one that cannot be parsed
    // gives an empty path.
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return "";
    // Both substitutions have to come before FcFontMatch: they apply the configured rules and fill
    // in the defaults that matching relies on.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        // The returned strings belong to the match, so they are copied before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcChar8* fam = nullptr;
        if (family && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            *family = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

SDL_Color ToSdl(Color c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp keeps out-of-range colours from
    // wrapping around in 8 bits.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

// Alpha is left out because the map's keys all have it set to 1. Any field hashed here must also
// take part in the request's equality, or equal requests could miss each other.
std::size_t TextCache::KeyHash::operator()(const TextRequest& r) const {
    std::size_t h = std::hash<std::string>()(r.markup);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>()(r.base.size));
    mix(std::hash<float>()(r.base.color.r) ^ (std::hash<float>()(r.base.color.g) << 1) ^
        (std::hash<float>()(r.base.color.b) << 2));
    // Packs the flags into separate bits: bold is bit 0, italic bit 1 and the alignment starts at
    // bit 2, so bold centred text gives 1 + 4 = 5.
    mix(static_cast<std::size_t>(r.base.bold) | (static_cast<std::size_t>(r.base.italic) << 1) |
        (static_cast<std::size_t>(r.align) << 2));
    mix(static_cast<std::size_t>(r.wrapWidth));
    mix(std::hash<float>()(r.lineSpacing));
    mix(std::hash<float>()(r.sizeScale));
    return h;
}

#ifndef STILLHOUSE_FALLBACK_FONT
#define STILLHOUSE_FALLBACK_FONT ""
#endif

void TextCache::UseBundledFont(const std::string& why) {
    const std::string bundled = STILLHOUSE_FALLBACK_FONT;
    // On this path regularPath stays empty, which is what makes Font return null and fontFound
    // report false.
    if (bundled.empty() || !Files::Exists(bundled)) {
        log.Error("text: " + why + " and the build carries none; texts will not be drawn");
        return;
    }
    log.Warning("text: " + why + "; using the font the build carries, " + bundled);
    regularPath = bundled;  // SDL_ttf makes the bold and italic faces from it
}

TextCache::TextCache(SDL_Renderer* r, Log& lg) : renderer(r), log(lg) {
    if (TTF_Init() != 0) {
        log.Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // Set as soon as SDL_ttf is running, so the destructor shuts it down even when the font search
    // below gives up.
    ttfInit = true;
    // A configuration of our own, released with the cache, rather than fontconfig's process-wide one.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        UseBundledFont("fontconfig cannot start");
        return;
    }
    // Frees the configuration on every way out of the constructor; the paths kept are string
    // copies and do not depend on it.
    struct Release {
        FcConfig* c;
        ~Release() { FcConfigDestroy(c); }
    } release{config};
    std::string family;
    // Fontconfig answers with the closest font it has, so a path alone does not prove that DejaVu
    // Sans is installed. The family it reports back decides that below.
    regularPath = MatchFont(config, "DejaVu Sans", &family);
    if (regularPath.empty()) {
        regularPath = MatchFont(config, "sans-serif", &family);
        if (regularPath.empty()) {
            UseBundledFont("no font found through fontconfig");
            return;
        }
    }
    if (family != "DejaVu Sans")
        log.Warning("text: DejaVu Sans is not installed, using " + family + " (" + regularPath + ")");
    // Styled faces of the same family when it has them; otherwise SDL_ttf's synthetic styles.
    auto styled = [&](const char* style) {
        std::string fam;
        std::string p = MatchFont(config, (family + ":style=" + style).c_str(), &fam);
        // Getting the regular file back means there is no separate face for the style; the empty
        // path tells Font to have SDL_ttf synthesise it.
        return p == regularPath ? std::string() : p;
    };
    boldPath = styled("Bold");
    italicPath = styled("Oblique");
    if (italicPath.empty()) italicPath = styled("Italic");
    boldItalicPath = styled("Bold Oblique");
    if (boldItalicPath.empty()) boldItalicPath = styled("Bold Italic");
}

TextCache::~TextCache() {
    // Textures and fonts have to go before TTF_Quit, and the SDL renderer must still exist at this
    // point because the textures belong to it.
    ReleaseTextures();
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
    if (ttfInit) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, bool italic) {
    if (regularPath.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    // The two low bits hold the style, so sizes and styles cannot collide: 36 bold is 36 * 4 + 2 =
    // 146.
    const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const std::string& styledPath = bold && italic ? boldItalicPath
                                    : bold         ? boldPath
                                    : italic       ? italicPath
                                                   : regularPath;
    const std::string& path = styledPath.empty() ? regularPath : styledPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log.Error("text: cannot open the font " + path + ": " + TTF_GetError());
    } else if (styledPath.empty() && (bold || italic)) {
        TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    // A failed open is stored as null too, so the same size and style is neither retried nor
    // logged again.
    fonts[key] = font;
    return font;
}

// Works in three passes: split the runs into lines of positioned pieces, add up the size, then
// paint onto one surface. The size goes out through outW and outH before any painting, so it is
// valid even if no texture is made.
TextTexture TextCache::Rasterise(const TextRequest& req, bool makeTexture, int& outW, int& outH) {
    TextStyle base = req.base;
    base.color.a = 1;
    const auto runs = ParseRichText(req.markup, base, req.sizeScale);
    struct Piece {
        std::string text;
        TTF_Font* font;
        SDL_Color color;
        int x = 0, w = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int w = 0, ascent = 0, descent = 0, skip = 0;
    };
    std::vector<Line> lines(1);
    auto widthOf = [](TTF_Font* f, const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    };
    auto place = [&](Line& line, TTF_Font* font, SDL_Color color, const std::string& text) {
        if (text.empty()) return;
        // Glue to the previous piece of the same style so kerning and spacing stay natural.
        if (!line.pieces.empty() && line.pieces.back().font == font &&
            std::memcmp(&line.pieces.back().color, &color, sizeof color) == 0) {
            Piece& p = line.pieces.back();
            p.text += text;
            p.w = widthOf(font, p.text);
        } else {
            // A new piece starts at the line's current width, which includes any trailing space of
            // the piece before it.
            line.pieces.push_back({text, font, color, line.w, widthOf(font, text)});
        }
        line.w = line.pieces.back().x + line.pieces.back().w;
    };
    auto metrics = [](Line& line, TTF_Font* font) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        // SDL_ttf reports the descent as a negative number below the baseline; it is stored here
        // as a positive height.
        line.descent = std::max(line.descent, -TTF_FontDescent(font));
        line.skip = std::max(line.skip, TTF_FontLineSkip(font));
    };
    TTF_Font* lastFont = nullptr;
    for (const auto& run : runs) {
        TTF_Font* font =
            Font(static_cast<int>(std::lround(run.style.size)), run.style.bold, run.style.italic);
        // Runs without a usable font are left out of the layout; if that is all of them, the
        // height stays 0 and no texture is made.
        if (!font) continue;
        lastFont = font;
        const SDL_Color color = ToSdl(run.style.color);
        std::size_t start = 0;
        const std::string& s = run.text;
        // The comparison includes the end of the string so that a final newline still opens an
        // empty line: "a\n" makes two lines.
        while (start <= s.size()) {
            std::size_t nl = s.find('\n', start);
            std::string segment = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            // Done before any word is placed, so an empty line also gets the height of its font.
            metrics(lines.back(), font);
            // Word by word, so a word that would cross the wrap width starts the next line.
            std::size_t i = 0;
            while (i < segment.size()) {
                std::size_t sp = segment.find(' ', i);
                // The word keeps its one following space, so the widths of successive words add up
                // to the spacing of the text.
                std::string word =
                    segment.substr(i, sp == std::string::npos ? std::string::npos : sp - i + 1);
                i = sp == std::string::npos ? segment.size() : sp + 1;
                // The first word of a line is placed whatever its width; a word wider than the
                // limit therefore overhangs instead of opening empty lines forever.
                if (req.wrapWidth > 0 && lines.back().w > 0) {
                    std::string trimmed = word;
                    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                    // The trailing space is not counted. At a wrap width of 100, a line at 60
                    // takes a word of 40 but sends one of 41 to the next line.
                    if (lines.back().w + widthOf(font, trimmed) > req.wrapWidth) {
                        lines.emplace_back();
                        metrics(lines.back(), font);
                    }
                }
                place(lines.back(), font, color, word);
            }
            if (nl == std::string::npos) break;
            lines.emplace_back();
            metrics(lines.back(), font);
            start = nl + 1;
        }
    }
    // Trailing spaces do not count towards a line's width (alignment and wrapping).
    int totalW = 0, totalH = 0;
    for (auto& line : lines) {
        if (line.skip == 0 && lastFont) metrics(line, lastFont);
        if (!line.pieces.empty()) {
            Piece& p = line.pieces.back();
            std::string t = p.text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            line.w = p.x + widthOf(p.font, t);
        }
        totalW = std::max(totalW, line.w);
    }
    const int gap = 0;
    // Every line but the last advances by its skip plus the extra spacing; the last needs only its
    // glyph height. Two lines with skip 20, spacing 0.5, ascent 15 and descent 4 take 30 + 19 =
    // 49.
    for (std::size_t i = 0; i < lines.size(); ++i)
        totalH +=
            (i + 1 < lines.size() ? static_cast<int>(std::lround(lines[i].skip * (1.f + req.lineSpacing)))
                                  : lines[i].ascent + lines[i].descent) +
            gap;
    outW = totalW;
    outH = totalH;
    TextTexture tex;
    tex.w = totalW;
    tex.h = totalH;
    tex.lines = static_cast<int>(lines.size());
    // Measure stops here with the size filled in.
    if (!makeTexture || totalW <= 0 || totalH <= 0 || !renderer) return tex;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, totalW, totalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return tex;
    // Starts fully transparent, so only glyph pixels show when the texture is drawn.
    SDL_FillRect(canvas, nullptr, 0);
    int y = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x0 = 0;
        // Lines are aligned within the widest line, not the wrap width: a line of 60 in a block of
        // 100 starts at 20 when centred. Placing the block itself is up to the caller.
        if (req.align == TextAlign::Center)
            x0 = (totalW - line.w) / 2;
        else if (req.align == TextAlign::Right)
            x0 = totalW - line.w;
        for (const Piece& p : line.pieces) {
            // Pieces of spaces alone have already taken their width in the layout and leave
            // nothing to paint.
            if (p.text.find_first_not_of(' ') == std::string::npos) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color);
            if (!glyphs) continue;
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            // Puts all pieces of a line on one baseline: with a line ascent of 30, a piece whose
            // font has ascent 20 is drawn 10 pixels lower.
            SDL_Rect at{x0 + p.x, y + line.ascent - TTF_FontAscent(p.font), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            SDL_FreeSurface(glyphs);
        }
        // Must round exactly as the height sum above does, or the last line could run past the
        // surface.
        y += static_cast<int>(std::lround(line.skip * (1.f + req.lineSpacing)));
    }
    tex.texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    // If creation fails, the texture stays null while the size is set, so callers have to test the
    // pointer.
    if (tex.texture) {
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
        ++rasterised;
    }
    return tex;
}

const TextTexture& TextCache::Get(const TextRequest& request) {
    TextRequest key = request;
    // Requests that differ only in base opacity share one entry, so fading a text does not
    // rasterise it every frame.
    key.base.color.a = 1;
    auto it = entries.find(key);
    if (it == entries.end()) {
        int w = 0, h = 0;
        Entry e;
        e.tex = Rasterise(key, true, w, h);
        // Results without a texture are stored as well, so an empty text is not laid out again on
        // each call.
        it = entries.emplace(std::move(key), e).first;
    }
    // The returned reference survives later insertions, since unordered_map does not move its
    // elements; it ends when EndFrame or ReleaseTextures erases the entry.
    it->second.lastUsed = frame;
    return it->second.tex;
}

// A hit does not refresh the entry's last use, and a miss stores nothing, so measuring an uncached
// text repeats the layout each time.
void TextCache::Measure(const TextRequest& request, int& w, int& h) {
    TextRequest key = request;
    key.base.color.a = 1;
    if (auto it = entries.find(key); it != entries.end()) {
        w = it->second.tex.w;
        h = it->second.tex.h;
        return;
    }
    Rasterise(key, false, w, h);
}

void TextCache::EndFrame() {
    // Kept for a second of frames unused, so texts that blink or hide briefly are not re-rasterised.
    for (auto it = entries.begin(); it != entries.end();) {
        // An entry last used in frame 10 survives through frame 70 and is dropped at the end of
        // frame 71.
        if (it->second.lastUsed + 60 < frame) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

// Open fonts are kept, so texts requested afterwards are rasterised again without reopening files.
void TextCache::ReleaseTextures() {
    for (auto& [key, e] : entries)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries.clear();
}

}  // namespace sh
