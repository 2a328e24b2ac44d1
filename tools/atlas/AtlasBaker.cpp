/*
 * Bakes a folder of SVG drawings into one sprite atlas, a PNG with a JSON table of sprite
 * rectangles and pivots. Bake finds and names the files and has each one rendered through librsvg
 * and cairo, and Pack then lays the images out on a single page. The outcome stays in spriteList,
 * pixelData and the atlas size, which ToJson, Write and WritePreview read, so a successful Bake
 * has to come first. Pixels are premultiplied ARGB32 from rendering to writing. Problems are
 * appended to errorList through Fail, and Bake gathers those of all files before it gives up.
 */
#include "AtlasBaker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace sh {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// librsvg's messages end in a newline; the report puts one problem per line.
std::string Trimmed(const char* message) {
    // A null message becomes an empty string, since building a std::string from null is undefined.
    std::string s = message ? message : "";
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// By the file name's ending, so a bare ".svg" counts too and is reported for lacking a name.
bool IsSvgFile(const fs::path& p) {
    // Lower-cased so that ".SVG" counts too; the length check keeps size() - 4 from wrapping below
    // zero.
    std::string name = Lower(p.filename().string());
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

// Returns false, with `text` untouched, when the file cannot be opened. An empty file counts as
// read and is turned down later by ReadPivot for having no <svg> root.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The text of the root element's start tag (from "<svg" to just before its '>'), or empty when the
// document's first element is not <svg>. Skips the XML declaration, comments, doctype and CDATA.
std::string RootStartTag(const std::string& text) {
    // `i` stands at the place where the search for the next '<' goes on; each skipped construct
    // moves it past its own end.
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Has to be tested before the general "<!" case, because a comment may contain '>' and
        // ends only at "-->".
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i + 4);
            if (end == std::string::npos) return {};
            i = end + 3;
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            size_t end = text.find('>', i);
            if (end == std::string::npos) return {};
            i = end + 1;
        } else {
            size_t nameEnd = i + 1;
            while (nameEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[nameEnd])) &&
                   text[nameEnd] != '>' && text[nameEnd] != '/')
                ++nameEnd;
            std::string name = text.substr(i + 1, nameEnd - i - 1);
            if (name != "svg" && name != "svg:svg") return {};
            // The tag ends at the first '>' outside a quoted attribute value.
            char quote = 0;
            // Tracks the open quote, so that in <svg data-note="a>b"> the '>' within the value
            // does not end the tag. The other kind of quote inside a value is plain text.
            for (size_t j = nameEnd; j < text.size(); ++j) {
                char c = text[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    return text.substr(i, j - i);
                }
            }
            // A tag that never closes gives the same empty result as a missing root.
            return {};
        }
    }
    return {};
}

// The value of attribute `attr` in a start tag, or false when absent.
bool FindAttribute(const std::string& tag, const std::string& attr, std::string& value) {
    size_t i = 0;
    while ((i = tag.find(attr, i)) != std::string::npos) {
        // The name must follow white space and be followed by '=', so looking for "data-pivot"
        // matches neither "x-data-pivot" nor "data-pivot-x".
        bool startsName = i > 0 && std::isspace(static_cast<unsigned char>(tag[i - 1]));
        size_t j = i + attr.size();
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        if (startsName && j < tag.size() && tag[j] == '=') {
            ++j;
            while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
            if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
                // Looks for the same kind of quote that opened the value; without one the
                // attribute counts as absent.
                size_t end = tag.find(tag[j], j + 1);
                if (end == std::string::npos) return false;
                value = tag.substr(j + 1, end - j - 1);
                return true;
            }
        }
        i += attr.size();
    }
    return false;
}

}  // namespace

AtlasBaker::AtlasBaker(AtlasBakeOptions options) : opts(std::move(options)) {}

// Always returns false, so a caller can record the problem and leave in one statement. Bake
// ignores the result for single files and carries on with the next.
bool AtlasBaker::Fail(const std::string& message) {
    errorList.push_back(message);
    return false;
}

// A missing data-pivot is no error: the function returns true and leaves the caller's pivot as it
// was. On failure the pivot is untouched too and `reason` says why.
bool AtlasBaker::ReadPivot(const std::string& svgText, float& pivotX, float& pivotY, std::string& reason) {
    std::string tag = RootStartTag(svgText);
    if (tag.empty()) {
        reason = "the document's root element is not <svg>";
        return false;
    }
    std::string value;
    if (!FindAttribute(tag, "data-pivot", value)) return true;
    // Commas become spaces, so "0.5,0" and "0.5 0" read alike.
    for (char& c : value)
        if (c == ',') c = ' ';
    std::istringstream in(value);
    double x = 0, y = 0;
    std::string rest;
    // Reading into `rest` must fail, or else something follows the two numbers: "0.5 0 1" is
    // turned down.
    if (!(in >> x >> y) || (in >> rest) || !std::isfinite(x) || !std::isfinite(y) || x < 0 || x > 1 ||
        y < 0 || y > 1) {
        reason = "data-pivot: expected two numbers from 0 to 1 (x from the left, y from the bottom), got \"" +
                 value + "\"";
        return false;
    }
    pivotX = static_cast<float>(x);
    pivotY = static_cast<float>(y);
    return true;
}

// Fills `out` step by step and may leave it half filled on failure, so it is of use only when this
// returns true. Each exit after the handle is created has to release the handle, the surface and
// the GError that exist by then.
bool AtlasBaker::RenderOne(const fs::path& file, const std::string& name, Rendered& out) {
    const std::string where = file.string() + ": ";
    std::string text;
    if (!ReadText(file, text)) return Fail(where + "cannot be read");

    out.file = file;
    out.sprite.name = name;
    std::string reason;
    if (!ReadPivot(text, out.sprite.pivotX, out.sprite.pivotY, reason)) return Fail(where + reason);

    // GLib expects the error pointer to be null when it is passed in; it is reused for drawing
    // below, still null because parsing succeeded.
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle) {
        std::string msg =
            where + "not a valid SVG: " + (error ? Trimmed(error->message) : "unknown parse error");
        if (error) g_error_free(error);
        return Fail(msg);
    }
    // Fixes how physical units become pixels: at 96 dpi a width of 1in is 96 px. It must be set
    // before the size is asked for.
    rsvg_handle_set_dpi(handle, 96.0);

    gdouble svgW = 0, svgH = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &svgW, &svgH) || svgW <= 0 || svgH <= 0) {
        g_object_unref(handle);
        return Fail(where + "the root <svg> needs a width and height in px (they set the sprite's size)");
    }
    // Rounded to the nearest pixel but never below 1: a drawing 0.3 px wide would round to 0,
    // which leaves nothing to draw or pack.
    int w = std::max(1, static_cast<int>(std::lround(svgW * opts.scale)));
    int h = std::max(1, static_cast<int>(std::lround(svgH * opts.scale)));
    // Padding is needed on both sides: with 2 px of it and a 1024 px limit, a sprite may be at
    // most 1020 px wide.
    if (w + 2 * opts.padding > opts.maxSize || h + 2 * opts.padding > opts.maxSize) {
        g_object_unref(handle);
        return Fail(where + "is " + std::to_string(w) + " x " + std::to_string(h) +
                    " px at this scale, larger than the " + std::to_string(opts.maxSize) + " px atlas");
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // The viewport is the rounded pixel size, so the drawing is scaled to the surface and not
    // drawn at its intrinsic size.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!rendered) {
        std::string msg =
            where + "cannot be drawn: " + (error ? Trimmed(error->message) : "unknown render error");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return Fail(msg);
    }
    // cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached the memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    out.pixels.resize(static_cast<size_t>(w) * h);
    // Copied row by row because cairo's stride may be larger than the w * 4 bytes of a row, and
    // copied now because the memory goes with the surface.
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride), w,
                    out.pixels.begin() + static_cast<size_t>(y) * w);
    cairo_surface_destroy(surface);
    out.sprite.w = w;
    out.sprite.h = h;
    return true;
}

// Places all sprites on one page or fails; the sprites are never split over several pages. Bake
// calls it only with a list that is not empty.
bool AtlasBaker::Pack(std::vector<Rendered>& rendered) {
    const int pad = opts.padding;
    std::vector<stbrp_rect> rects(rendered.size());
    for (size_t i = 0; i < rendered.size(); ++i) {
        // The id is the index into `rendered`, which ties a placed rectangle back to its pixels.
        rects[i].id = static_cast<int>(i);
        rects[i].w = rendered[i].sprite.w + 2 * pad;
        rects[i].h = rendered[i].sprite.h + 2 * pad;
    }
    // Smallest power-of-two page first, wide before tall; the final height is trimmed to what is used.
    bool packed = false;
    int pageW = 0;
    // The pages tried are 256 x 128, 256 x 256, 512 x 256, 512 x 512 and so on. Sizes only double
    // from 256, so a maxSize of 3000 stops at 2048.
    for (int size = 256; size <= opts.maxSize && !packed; size *= 2) {
        for (int candidateH : {size / 2, size}) {
            if (candidateH < 256 && size > 256) continue;
            // With at least as many nodes as the page is wide, stb_rect_pack does not have to
            // round widths up.
            std::vector<stbrp_node> nodes(static_cast<size_t>(size));
            stbrp_context context;
            stbrp_init_target(&context, size, candidateH, nodes.data(), static_cast<int>(nodes.size()));
            // Non-zero only when every rectangle was placed. After a failed try the next page size
            // simply packs the same rectangles anew.
            if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) {
                packed = true;
                pageW = size;
                break;
            }
        }
    }
    if (!packed) {
        return Fail(opts.artFolder.string() + ": the sprites do not fit in one " +
                    std::to_string(opts.maxSize) + " x " + std::to_string(opts.maxSize) + " atlas at scale " +
                    std::to_string(opts.scale) + "; make sprites smaller or remove some");
    }

    atlasWidth = pageW;
    atlasHeight = 1;
    // The lowest used edge, padding included, becomes the height; if it lies at 90 on a 256 x 128
    // page, the atlas is 256 x 90.
    for (const stbrp_rect& r : rects) atlasHeight = std::max(atlasHeight, r.y + r.h);
    pixelData.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0u);

    for (const stbrp_rect& r : rects) {
        Rendered& item = rendered[static_cast<size_t>(r.id)];
        AtlasSprite& s = item.sprite;
        // The packed rectangle includes the padding, so the sprite itself starts `pad` further in,
        // and the table lists the drawing without its border.
        s.x = r.x + pad;
        s.y = r.y + pad;
        // Padding pixels repeat the nearest edge pixel so bilinear sampling at the border stays clean.
        for (int dy = -pad; dy < s.h + pad; ++dy) {
            // The clamp picks the edge pixel to repeat: with a height of 10 and a padding of 2,
            // rows -2 and -1 copy row 0, and rows 10 and 11 copy row 9.
            int sy = std::clamp(dy, 0, s.h - 1);
            std::uint32_t* row = &pixelData[static_cast<size_t>(s.y + dy) * atlasWidth];
            for (int dx = -pad; dx < s.w + pad; ++dx) {
                int sx = std::clamp(dx, 0, s.w - 1);
                row[s.x + dx] = item.pixels[static_cast<size_t>(sy) * s.w + sx];
            }
        }
        spriteList.push_back(s);
    }
    // Sorted by name, so the table's order does not depend on where the packer put things.
    std::sort(spriteList.begin(), spriteList.end(),
              [](const AtlasSprite& a, const AtlasSprite& b) { return a.name < b.name; });
    return true;
}

bool AtlasBaker::Bake() {
    // Starts from nothing, so the object can bake again without mixing in earlier results, and a
    // failed run leaves no old atlas behind for Write.
    errorList.clear();
    spriteList.clear();
    pixelData.clear();
    atlasWidth = atlasHeight = 0;

    const std::string folderName = opts.artFolder.string();
    std::error_code ec;
    if (!fs::is_directory(opts.artFolder, ec)) return Fail(folderName + ": not a folder");
    // Written as a negation so that NaN, for which no comparison holds, is turned down as well.
    if (!(opts.scale > 0) || !std::isfinite(opts.scale)) return Fail(folderName + ": scale must be above 0");
    if (opts.padding < 0) return Fail(folderName + ": padding must not be negative");

    std::vector<fs::path> files;
    // Uses the error_code forms, so a folder that cannot be listed ends the loop and is reported
    // below instead of throwing.
    for (auto it = fs::recursive_directory_iterator(opts.artFolder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && IsSvgFile(it->path())) files.push_back(it->path());
    }
    if (ec) return Fail(folderName + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified. Sorting makes runs repeatable and settles which of two
    // clashing files is named as the first.
    std::sort(files.begin(), files.end());
    if (files.empty()) return Fail(folderName + ": no .svg files found");

    // Names compare without case: two sprites that differ only in case would clash on many file systems.
    std::map<std::string, fs::path> seen;
    std::vector<Rendered> rendered;
    for (const fs::path& file : files) {
        fs::path rel = fs::relative(file, opts.artFolder, ec);
        std::string stem = rel.filename().string();
        // Drops ".svg"; IsSvgFile has made sure that at least these four characters are there.
        stem.resize(stem.size() - 4);
        // The sprite's name is its path below the art folder with forward slashes, so
        // room/wall_back.svg becomes "room/wall_back".
        std::string name = (rel.parent_path() / stem).generic_string();
        // A file called just ".svg" has an empty stem, and a leading dot marks a hidden file. A
        // space is refused in folder names too, since `name` holds the whole relative path.
        if (ec || stem.empty() || stem.front() == '.' || name.find(' ') != std::string::npos) {
            Fail(file.string() +
                 ": the file name gives no usable sprite name (want e.g. room/wall_back.svg)");
            continue;
        }
        // Only the key is lower-cased; the sprite keeps its spelling. On a clash `it` points to
        // the earlier file, which the message names.
        auto [it, inserted] = seen.emplace(Lower(name), file);
        if (!inserted) {
            Fail(file.string() + ": duplicate sprite name \"" + name + "\", also given by " +
                 it->second.string());
            continue;
        }
        Rendered item;
        if (RenderOne(file, name, item)) rendered.push_back(std::move(item));
    }
    // Checked only after the loop, so one run reports every faulty file; a single problem is
    // enough to prevent packing.
    if (!errorList.empty()) return false;
    return Pack(rendered);
}

std::string AtlasBaker::ToJson() const {
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    for (const AtlasSprite& s : spriteList) {
        // Pivots are floats, and 0.1f widened to double prints as 0.10000000149; rounding to four
        // places gives 0.1 again.
        sprites.push_back({{"name", s.name},
                           {"x", s.x},
                           {"y", s.y},
                           {"w", s.w},
                           {"h", s.h},
                           {"pivotX", std::round(s.pivotX * 10000.0) / 10000.0},
                           {"pivotY", std::round(s.pivotY * 10000.0) / 10000.0}});
    }
    // ordered_json keeps the keys in the order written here, so the output is stable from run to
    // run.
    nlohmann::ordered_json doc = {{"version", 1},
                                  {"width", atlasWidth},
                                  {"height", atlasHeight},
                                  {"pixelsPerUnit", std::round(pixelsPerUnit() * 100.0) / 100.0},
                                  {"sprites", sprites}};
    return doc.dump(1) + "\n";
}

namespace {

// cairo's PNG writer turns premultiplied ARGB32 into straight-alpha RGBA itself, so the buffer goes in as is.
bool WritePng(std::vector<std::uint32_t>& pixels, int w, int h, const fs::path& file) {
    // cairo works on the vector's own memory without copying, so the vector must not be resized or
    // freed while the surface exists. Rows lie w * 4 bytes apart, with no gap.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    // Written under a temporary name in the same folder and then renamed, so a failed write does
    // not damage an existing atlas.
    fs::path temp = file;
    temp += ".tmp";
    cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return false;
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

bool WriteText(const std::string& text, const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    {
        // The block closes the stream before the rename, so that buffered text has been handed
        // over to the file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

bool AtlasBaker::Write(const fs::path& base) {
    if (pixelData.empty()) return Fail(base.string() + ": nothing baked to write");
    std::error_code ec;
    // The error code is not looked at here; if the folder could not be made, writing the PNG fails
    // and reports it.
    if (base.has_parent_path()) fs::create_directories(base.parent_path(), ec);
    fs::path png = base, json = base;
    // The ending is appended, not exchanged: a base of out/atlas.v2 gives out/atlas.v2.png.
    png += ".png";
    json += ".json";
    if (!WritePng(pixelData, atlasWidth, atlasHeight, png)) return Fail(png.string() + ": cannot be written");
    if (!WriteText(ToJson(), json)) return Fail(json.string() + ": cannot be written");
    return true;
}

// Draws the atlas over a checkerboard with a frame around each sprite, to look at. It works on a
// copy, so pixelData stays fit for Write.
bool AtlasBaker::WritePreview(const fs::path& file) {
    if (pixelData.empty()) return Fail(file.string() + ": nothing baked to preview");
    std::vector<std::uint32_t> sheet(pixelData.size());
    for (int y = 0; y < atlasHeight; ++y) {
        for (int x = 0; x < atlasWidth; ++x) {
            // The sum of the cell numbers is odd or even by turns, which gives squares of 16 px.
            std::uint32_t bg = ((x / 16 + y / 16) % 2) ? 0xff2a2d31u : 0xff34383du;
            std::uint32_t src = pixelData[static_cast<size_t>(y) * atlasWidth + x];
            std::uint32_t a = src >> 24;
            std::uint32_t out = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                std::uint32_t s = (src >> shift) & 0xff, b = (bg >> shift) & 0xff;
                // The source is premultiplied, so it is added as is and only the background is
                // weighted: s = 100, a = 128 and b = 52 give 100 + 52 * 127 / 255 = 125. The cap
                // keeps a sum from spilling into the next channel.
                out |= std::min<std::uint32_t>(255, s + b * (255 - a) / 255) << shift;
            }
            sheet[static_cast<size_t>(y) * atlasWidth + x] = out;
        }
    }
    for (const AtlasSprite& s : spriteList) {
        auto plot = [&](int x, int y) {
            // The frame lies one pixel outside the sprite; without padding that can be off the
            // sheet, so such points are skipped.
            if (x >= 0 && y >= 0 && x < atlasWidth && y < atlasHeight)
                sheet[static_cast<size_t>(y) * atlasWidth + x] = 0xff7a5a9au;
        };
        for (int x = s.x - 1; x <= s.x + s.w; ++x) plot(x, s.y - 1), plot(x, s.y + s.h);
        for (int y = s.y - 1; y <= s.y + s.h; ++y) plot(s.x - 1, y), plot(s.x + s.w, y);
    }
    if (!WritePng(sheet, atlasWidth, atlasHeight, file)) return Fail(file.string() + ": cannot be written");
    return true;
}

}  // namespace sh
