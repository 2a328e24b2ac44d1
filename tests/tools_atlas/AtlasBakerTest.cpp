/*
 * Bakes small SVG folders written to disk, and the shipped art, and checks the packed sprites, the
 * pixels, the written files and the error texts. A test fills a folder, builds a baker from that
 * folder, a scale, a padding and a largest page size, then calls Bake; sprites, pixels and sizes
 * are read only after it succeeds, and Write follows it. When Bake fails, the messages in errors()
 * are what gets checked. The shipped art is found from the path of this source file, so those
 * tests need the source tree at run time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "AtlasBaker.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// A throwaway art folder under the system temp folder, removed with the fixture.
class ArtFolder {
public:
    // Build it inside a test body: current_test_info() is null when no test is running. The test's
    // name in the path keeps differently named tests out of each other's folders.
    ArtFolder() {
        root = fs::temp_directory_path() /
               ("stillhouse_atlas_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short leaves its files behind, and they would be baked as extra
        // sprites. Removing a folder that does not exist is no error.
        fs::remove_all(root);
        // The plural form is needed: a parameterised test's name holds a slash, as in
        // FailsNamingTheFile/NotXml, which makes two folder levels.
        fs::create_directories(root);
    }
    ~ArtFolder() { fs::remove_all(root); }
    // Writes the text to a path below the root, making the folders on the way, and returns the
    // full path so that a test can look for it in an error message.
    fs::path Add(const std::string& rel, const std::string& text) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a baker reads it. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Sprite names are paths relative to this folder without the extension: room/wall.svg becomes
    // room/wall.
    fs::path root;
};

// Builds a whole SVG file. The XML comment ahead of the root holds a decoy <svg> tag with the
// pivot 9 9, so a reader that searched the text for the first tag instead of parsing it would pick
// up a wrong pivot. The attributes and the body go in unescaped and must be valid XML already.
std::string Svg(int w, int h, const std::string& rootAttrs, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<!-- a comment <svg data-pivot=\"9 9\"> -->\n<svg "
           "xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " + rootAttrs + ">" + body +
           "</svg>\n";
}

// Fills the whole canvas, so edge pixels are pure red too and the padding copied from them has a
// known value.
const std::string kSolidRed = "<rect width=\"100%\" height=\"100%\" fill=\"#ff0000\"/>";
const std::string kHalfRed = "<rect width=\"100%\" height=\"100%\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>";

// Looks for an exact name and returns null when there is none. The pointer leads into the baker's
// own list, so it must not be used after the baker is gone.
const sh::AtlasSprite* Find(const sh::AtlasBaker& baker, const std::string& name) {
    for (const auto& s : baker.sprites())
        if (s.name == name) return &s;
    return nullptr;
}

// Joins the messages one per line, to explain a failed assertion or to search them all when their
// number does not matter. No errors gives an empty string.
std::string AllErrors(const sh::AtlasBaker& baker) {
    std::string all;
    for (const auto& e : baker.errors()) all += e + "\n";
    return all;
}

}  // namespace

// The three drawings differ in how they give the pivot: double quotes with a space, single quotes
// with a comma, and none at all.
TEST(AtlasBaker, PacksSpritesWithoutOverlapAndReadsPivots) {
    ArtFolder art;
    art.Add("room/wall.svg", Svg(120, 70, "data-pivot=\"0.5 0\"", kSolidRed));
    art.Add("items/key.svg", Svg(33, 17, "", kSolidRed));
    art.Add("items/coin.svg", Svg(20, 20, "data-pivot='0.25, 1'", kSolidRed));
    // Must be passed over without an error: Bake still succeeds and the count below stays at
    // three.
    art.Add("notes.txt", "not art");

    sh::AtlasBaker baker({art.root, 1.0, 2, 4096});
    ASSERT_TRUE(baker.Bake()) << AllErrors(baker);
    ASSERT_EQ(baker.sprites().size(), 3u);

    const sh::AtlasSprite* wall = Find(baker, "room/wall");
    const sh::AtlasSprite* key = Find(baker, "items/key");
    const sh::AtlasSprite* coin = Find(baker, "items/coin");
    ASSERT_TRUE(wall && key && coin);
    EXPECT_EQ(wall->w, 120);
    EXPECT_EQ(wall->h, 70);
    EXPECT_EQ(key->w, 33);
    EXPECT_FLOAT_EQ(wall->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(wall->pivotY, 0.0f);
    EXPECT_FLOAT_EQ(key->pivotX, 0.5f);  // no data-pivot: centre
    EXPECT_FLOAT_EQ(key->pivotY, 0.5f);
    EXPECT_FLOAT_EQ(coin->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(coin->pivotY, 1.0f);

    // Every rectangle lies inside the atlas with its padding, and padded rectangles never overlap.
    const int pad = 2;
    const auto& s = baker.sprites();
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_GE(s[i].x - pad, 0);
        EXPECT_GE(s[i].y - pad, 0);
        EXPECT_LE(s[i].x + s[i].w + pad, baker.width());
        EXPECT_LE(s[i].y + s[i].h + pad, baker.height());
        for (size_t j = i + 1; j < s.size(); ++j) {
            // Two padded rectangles are apart when a gap separates them on at least one axis. With
            // padding 2, a sprite at x 2 that is 33 wide ends at 37 with its padding, so a
            // neighbour to its right must start at x 39 or later.
            bool apart = s[i].x + s[i].w + pad <= s[j].x - pad || s[j].x + s[j].w + pad <= s[i].x - pad ||
                         s[i].y + s[i].h + pad <= s[j].y - pad || s[j].y + s[j].h + pad <= s[i].y - pad;
            EXPECT_TRUE(apart) << s[i].name << " overlaps " << s[j].name;
        }
    }

    // The padding repeats the sprite's edge pixels, so sampling across the border finds no gap.
    auto px = [&](int x, int y) { return baker.pixels()[static_cast<size_t>(y) * baker.width() + x]; };
    // Pixels are 0xAARRGGBB, so this value is opaque red. The first probe is one pixel outside the
    // top left corner. The second is two pixels past the last row and column, since x + w is
    // already padding, and so hits the outermost ring of a padding of 2.
    EXPECT_EQ(px(wall->x - 1, wall->y - 1), 0xffff0000u);
    EXPECT_EQ(px(wall->x + wall->w + 1, wall->y + wall->h + 1), 0xffff0000u);
}

TEST(AtlasBaker, WritesStraightAlphaPngAndJsonTable) {
    ArtFolder art;
    art.Add("fx/glow.svg", Svg(8, 8, "data-pivot=\"0.5 0.5\"", kHalfRed));
    art.Add("fx/dot.svg", Svg(4, 4, "", kSolidRed));
    sh::AtlasBaker baker({art.root, 1.0, 2, 4096});
    ASSERT_TRUE(baker.Bake()) << AllErrors(baker);
    // The base path has no extension; Write adds .png and .json to it. The test does not create
    // the out folder, so Write has to.
    fs::path base = art.root / "out" / "atlas";
    ASSERT_TRUE(baker.Write(base)) << AllErrors(baker);

    std::ifstream jsonFile(art.root / "out" / "atlas.json");
    nlohmann::json doc = nlohmann::json::parse(jsonFile);
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["width"], baker.width());
    EXPECT_EQ(doc["height"], baker.height());
    EXPECT_EQ(doc["pixelsPerUnit"], 100);
    ASSERT_EQ(doc["sprites"].size(), 2u);
    // The glow is added first but expected second, after fx/dot, which is their order by name.
    const auto& glowJson = doc["sprites"][1];
    EXPECT_EQ(glowJson["name"], "fx/glow");
    const sh::AtlasSprite* glow = Find(baker, "fx/glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glowJson["x"], glow->x);
    EXPECT_EQ(glowJson["y"], glow->y);
    EXPECT_EQ(glowJson["w"], 8);
    EXPECT_EQ(glowJson["pivotX"], 0.5);

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels, so each pixel is four bytes in the order red,
    // green, blue, alpha whatever the file holds; n only receives the file's own channel count.
    unsigned char* png = stbi_load((art.root / "out" / "atlas.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(png);
    EXPECT_EQ(w, baker.width());
    EXPECT_EQ(h, baker.height());
    // Points at pixel (3, 3) of the glow, well inside its 8 x 8 area. Rows are w pixels long, so
    // the byte offset is (row * w + column) * 4.
    const unsigned char* p = png + (static_cast<size_t>(glow->y + 3) * w + glow->x + 3) * 4;
    // Half-covered red stays full red with half alpha; premultiplied data would read as dark red.
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // Half of 255 is 127.5, so 127 and 128 are both right, depending on the rounding.
    EXPECT_NEAR(p[3], 128, 1);
    stbi_image_free(png);
}

// Sprite sizes and pixels per unit shrink together, so a sprite keeps its size in the world: 480 /
// 100 and 320 / 66.67 are both 4.8 units.
TEST(AtlasBaker, ScaleShrinksSpritesAndPixelsPerUnit) {
    ArtFolder art;
    art.Add("room/floor.svg", Svg(480, 330, "", kSolidRed));
    sh::AtlasBaker baker({art.root, 0.6667, 2, 4096});
    ASSERT_TRUE(baker.Bake()) << AllErrors(baker);
    // 480 * 0.6667 is 320.016 and 330 * 0.6667 is 220.011, so rounding up would give 321 x 221 and
    // fail here.
    EXPECT_EQ(baker.sprites()[0].w, 320);
    EXPECT_EQ(baker.sprites()[0].h, 220);
    EXPECT_NEAR(baker.pixelsPerUnit(), 66.67, 0.01);
}

// One faulty file and the text its error must contain. The label becomes part of the test's name,
// so it must be unique and made of letters, digits and underscores.
struct BadArtCase {
    const char* label;
    const char* file;
    std::string text;
    const char* expected;  // part of the message after "file: "
    // GoogleTest finds this through the argument's type and prints the label; otherwise it would
    // dump the bytes of the struct.
    friend void PrintTo(const BadArtCase& c, std::ostream* os) { *os << c.label; }
};

class AtlasBakerBadArt : public ::testing::TestWithParam<BadArtCase> {};

// The bad file lies beside two good ones. Bake must fail with exactly one message, so the good
// files add none, and that message must carry the full path of the bad file.
TEST_P(AtlasBakerBadArt, FailsNamingTheFile) {
    const BadArtCase& c = GetParam();
    ArtFolder art;
    // Also the partner for the DuplicateNameByCase row, whose good/ONE.svg differs from it only in
    // case. That row needs a file system that keeps both files apart.
    art.Add("good/one.svg", Svg(10, 10, "", kSolidRed));
    art.Add("good/two.svg", Svg(12, 10, "", kSolidRed));
    fs::path bad = art.Add(c.file, c.text);

    sh::AtlasBaker baker({art.root, 1.0, 2, 4096});
    EXPECT_FALSE(baker.Bake());
    ASSERT_EQ(baker.errors().size(), 1u) << AllErrors(baker);
    const std::string& msg = baker.errors()[0];
    EXPECT_NE(msg.find(bad.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(".svg: "), std::string::npos) << msg;
    EXPECT_EQ(msg.find('\n'), std::string::npos) << "one problem per line: " << msg;
    EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
}

// A pivot must be exactly two numbers from 0 to 1; the rows break the range, the count and the
// format in turn. In the NoName row the file is called just .svg, which std::filesystem treats as
// a stem with an empty extension, so a filter on extension() alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasBakerBadArt,
    ::testing::Values(
        BadArtCase{"UnclosedTag", "bad/broken.svg",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect",
                   "not a valid SVG"},
        BadArtCase{"NotXml", "bad/text.svg", "hello", "root element is not <svg>"},
        BadArtCase{"NoSize", "bad/nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>",
                   "width and height"},
        BadArtCase{"PivotOutOfRange", "bad/p1.svg", Svg(10, 10, "data-pivot=\"0.5 1.5\"", ""), "data-pivot"},
        BadArtCase{"PivotOneNumber", "bad/p2.svg", Svg(10, 10, "data-pivot=\"0.5\"", ""), "data-pivot"},
        BadArtCase{"PivotThreeNumbers", "bad/p3.svg", Svg(10, 10, "data-pivot=\"0 0 0\"", ""), "data-pivot"},
        BadArtCase{"PivotWords", "bad/p4.svg", Svg(10, 10, "data-pivot=\"left bottom\"", ""), "data-pivot"},
        BadArtCase{"DuplicateNameByCase", "good/ONE.svg", Svg(10, 10, "", kSolidRed),
                   "duplicate sprite name"},
        BadArtCase{"NoName", "good/.svg", Svg(10, 10, "", kSolidRed), "no usable sprite name"}),
    [](const auto& p) { return std::string(p.param.label); });

// Bake goes on after a bad file and collects its errors: a.svg and b.svg give one each, and the
// good c.svg gives none.
TEST(AtlasBaker, ReportsEveryBadFileNotJustTheFirst) {
    ArtFolder art;
    art.Add("a.svg", "<svg");
    art.Add("b.svg", "<svg");
    art.Add("c.svg", Svg(5, 5, "", kSolidRed));
    sh::AtlasBaker baker({art.root, 1.0, 2, 4096});
    EXPECT_FALSE(baker.Bake());
    EXPECT_EQ(baker.errors().size(), 2u) << AllErrors(baker);
}

TEST(AtlasBaker, FailsClearlyWhenTheAtlasWouldBeTooLarge) {
    ArtFolder art;
    art.Add("big/one.svg", Svg(200, 200, "", kSolidRed));
    art.Add("big/two.svg", Svg(200, 200, "", kSolidRed));
    {
        // With padding each sprite takes 204 x 204 pixels. Two of them need 408 in one direction,
        // whichever way they are placed, and the page has 256.
        sh::AtlasBaker baker({art.root, 1.0, 2, 256});  // each fits alone, both do not
        EXPECT_FALSE(baker.Bake());
        ASSERT_EQ(baker.errors().size(), 1u);
        EXPECT_NE(baker.errors()[0].find("do not fit in one 256 x 256 atlas"), std::string::npos)
            << baker.errors()[0];
    }
    {
        // Scale 2 turns 200 into 400 pixels, more than the page's side. Both sprites are too
        // large, so the test searches all messages and leaves their number open.
        sh::AtlasBaker baker({art.root, 2.0, 2, 256});  // a single sprite is larger than the page
        EXPECT_FALSE(baker.Bake());
        EXPECT_NE(AllErrors(baker).find("larger than the 256 px atlas"), std::string::npos)
            << AllErrors(baker);
    }
}

// Nothing to bake is a failure, not an empty atlas. The first folder exists but holds no files;
// the second was never created and must get a message of its own.
TEST(AtlasBaker, EmptyOrMissingFolderIsAnError) {
    ArtFolder art;
    sh::AtlasBaker empty({art.root, 1.0, 2, 4096});
    EXPECT_FALSE(empty.Bake());
    EXPECT_NE(AllErrors(empty).find("no .svg files"), std::string::npos);
    sh::AtlasBaker missing({art.root / "nope", 1.0, 2, 4096});
    EXPECT_FALSE(missing.Bake());
    EXPECT_NE(AllErrors(missing).find("not a folder"), std::string::npos);
}

// The game and the player rig look sprites up by these names; renaming or dropping one breaks them.
TEST(AtlasBaker, ShippedArtBakesAtBothScalesWithEveryNamedSprite) {
    // Three steps up from this file: tests/tools_atlas, tests, then the root that holds assets. If
    // this file moves to another depth, the number of steps must change too.
    const fs::path art = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "art";
    const char* required[] = {"room/wall_back",
                              "room/floor",
                              "room/ceiling_trim",
                              "room/baseboard",
                              "door/wood_closed",
                              "door/wood_open",
                              "door/steel_closed",
                              "door/steel_open",
                              "door/frame",
                              "door/number_plate",
                              "door/lock_plate",
                              "furniture/table",
                              "furniture/table_drawer",
                              "furniture/table_drawer_open",
                              "furniture/bookcase",
                              "furniture/bookcase_books_1",
                              "furniture/bookcase_books_2",
                              "furniture/bookcase_books_3",
                              "furniture/cabinet_closed",
                              "furniture/cabinet_open",
                              "furniture/lamp_floor",
                              "furniture/lamp_wall",
                              "furniture/bulb",
                              "furniture/switch_off",
                              "furniture/switch_on",
                              "window/frame",
                              "window/night",
                              "window/light_shape",
                              "props/painting_frame",
                              "items/key",
                              "items/lockpick",
                              "items/coin",
                              "items/vitamin_bottle",
                              "items/flashlight",
                              "items/painting_circle",
                              "items/painting_diamond",
                              "items/painting_square",
                              "items/painting_hexa",
                              "items/painting_rectangle",
                              "ui/button_round",
                              "ui/button_wide",
                              "ui/panel",
                              "ui/joystick_base",
                              "ui/joystick_knob",
                              "ui/health_bar_back",
                              "ui/health_bar_fill",
                              "ui/icon_hand",
                              "ui/icon_flashlight",
                              "fx/dust",
                              "fx/spark",
                              "fx/step_mark"};
    // Rig parts turn about their joints, so each must declare a pivot of its own.
    const char* rigParts[] = {"player/head",      "player/hair",       "player/torso",     "player/arm_upper",
                              "player/arm_lower", "player/hand",       "player/leg_upper", "player/leg_lower",
                              "player/foot",      "player/flashlight", "player/head_off"};
    // Both scales must fit one 4096 page. The trace adds the scale to a failure message, which
    // would otherwise not tell the two rounds apart.
    for (double scale : {1.0, 0.6667}) {
        SCOPED_TRACE(scale);
        sh::AtlasBaker baker({art, scale, 2, 4096});
        ASSERT_TRUE(baker.Bake()) << AllErrors(baker);
        for (const char* name : required) EXPECT_TRUE(Find(baker, name)) << name;
        for (const char* name : rigParts) {
            const sh::AtlasSprite* s = Find(baker, name);
            ASSERT_TRUE(s) << name;
            // A missing data-pivot reads as 0.5 0.5, so that exact pair counts as not declared,
            // even if the drawing spells it out. One coordinate at 0.5 is fine.
            EXPECT_FALSE(s->pivotX == 0.5f && s->pivotY == 0.5f) << name << " has no joint pivot";
        }
    }
    // The head, hair and knocked-out head overlay each other, so they share one canvas and pivot.
    sh::AtlasBaker baker({art, 1.0, 2, 4096});
    ASSERT_TRUE(baker.Bake());
    const sh::AtlasSprite* head = Find(baker, "player/head");
    // Compared exactly, with no tolerance: the three drawings have to declare the same canvas and
    // the same pivot.
    for (const char* name : {"player/hair", "player/head_off"}) {
        const sh::AtlasSprite* s = Find(baker, name);
        ASSERT_TRUE(head && s);
        EXPECT_EQ(s->w, head->w) << name;
        EXPECT_EQ(s->h, head->h) << name;
        EXPECT_EQ(s->pivotX, head->pivotX) << name;
        EXPECT_EQ(s->pivotY, head->pivotY) << name;
    }
}

// Light thrown on the floor or the wall is a glow: no edge of its sprite is hard (a stretched sprite's
// edge would show as a line across the floor), and the watching eyes' stare is a cold light, kept apart
// from the danger red and the lamps' warm orange.
TEST(AtlasBaker, ShippedGlowsFadeOutAtEveryEdge) {
    const fs::path art = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "art";
    sh::AtlasBaker baker({art, 1.0, 2, 4096});
    ASSERT_TRUE(baker.Bake()) << AllErrors(baker);
    struct Case {
        const char* sprite;
        bool cold;
    };
    // The flag asks for a colour check on the stare only; for the other two sprites the colour is
    // left open.
    const Case cases[] = {{"monsters/eyes_stare", true}, {"fx/lamp_glow", false}, {"fx/dust", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const sh::AtlasSprite* s = Find(baker, c.sprite);
        ASSERT_TRUE(s);
        // The highest alpha found on the outermost ring of pixels and the highest found within it.
        unsigned edge = 0, inside = 0;
        double red = 0, blue = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t p =
                    baker.pixels()[static_cast<std::size_t>(s->y + y) * baker.width() + s->x + x];
                const unsigned a = p >> 24;
                const bool atEdge = x == 0 || y == 0 || x == s->w - 1 || y == s->h - 1;
                // A reference to the maximum this pixel belongs to, so one line updates either of
                // them.
                unsigned& most = atEdge ? edge : inside;
                most = std::max(most, a);
                // Plain sums over the whole sprite are enough, since only the ratio of blue to red
                // matters and both cover the same pixels.
                red += (p >> 16) & 0xff;
                blue += p & 0xff;
            }
        EXPECT_GT(inside, 40u) << "it shows";
        // Integer division rounds the limit down: a glow that peaks at 200 may have at most 25 on
        // its edge.
        EXPECT_LE(edge, inside / 8) << "an edge of it is hard";
        if (c.cold) {
            // Blue must beat red by more than a tenth over the whole sprite.
            EXPECT_GT(blue, red * 1.1) << "a cold light";
        }
    }
}
