// A damaged or crafted data folder: the check names the file and the fault, start-up refuses the same
// folder, and neither throws, hangs or runs out of memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "run/DataCheck.h"
#include "run/GameStartup.h"
#include "support/DataCopy.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

using test::EngineOver;
using test::Replace;

// Returns an empty string when n is 0 or less.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Includes the JSON quotes. It has to match the text in sounds/ui.json exactly, because the tests
// below swap it out by plain text replacement.
const std::string kTune = "\"A4:1 E5:1 A5:2\"";
// Puts `recipe` in place of the sound `name` of a recipe file, whatever the shipped recipe looks like.
void SetRecipe(const std::string& file, const std::string& name, const std::string& recipe) {
    auto doc = nlohmann::json::parse(*Files::ReadAll(file));
    doc["sounds"][name] = nlohmann::json::parse(recipe);
    std::ofstream(file, std::ios::trunc) << doc.dump(2);
}

struct Breakage {
    const char* name;
    std::function<void(const std::string& data)> apply;
    const char* reported;  // part of one error of the check
    // GoogleTest finds this friend through the type and prints the case's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }
};

class BrokenDataTest : public ::testing::TestWithParam<Breakage> {};

// Each case damages a fresh copy of the shipped data, then gives it to CheckAllData and to
// StartGame. The two must agree: a folder the check reports has to stop the game from starting.
TEST_P(BrokenDataTest, TheCheckNamesItAndStartUpRefusesIt) {
    test::TempDir saves, copy;
    // Only the copy is changed; the shipped folder stays as it is for the other cases.
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    GetParam().apply(copy.path);

    auto checked = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*checked);
    ASSERT_FALSE(report.ok());
    bool named = false;
    // One matching error is enough, since a single fault may lead to others.
    for (const auto& e : report.errors) named = named || e.find(GetParam().reported) != std::string::npos;
    EXPECT_TRUE(named) << "first error: " << report.errors.front();

    // A second engine, so start-up reads the folder itself and cannot lean on anything the check
    // loaded.
    auto started = EngineOver(copy.path, saves.path);
    StartupOptions headless;
    headless.headless = true;
    headless.width = 320;
    headless.height = 180;
    // StartGame returns an error text, and an empty one means the game started.
    EXPECT_NE(StartGame(*started, headless), "") << "start-up took what the check refused";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BrokenDataTest,
    ::testing::Values(
        Breakage{"NoTemplatesFolder", [](const std::string& d) { fs::remove_all(d + "/templates"); },
                 "the templates folder is missing"},
        Breakage{
            "TemplateNumberBeyondADouble",
            [](const std::string& d) { Replace(d + "/templates/pieces/room_shell.json", "-9.6,", "1e999,"); },
            "room_shell.json: not valid JSON"},
        Breakage{
            "TemplatePositionOutOfRange",
            [](const std::string& d) { Replace(d + "/templates/pieces/room_shell.json", "-9.6,", "1e308,"); },
            "room_shell.json: root.children[0].position"},
        Breakage{"TemplateSymlinkLoop",
                 [](const std::string& d) {
                     // The relative target resolves in the link's own folder, so loop.json points
                     // at itself and opening it fails instead of hanging.
                     ASSERT_EQ(::symlink("loop.json", (d + "/templates/loop.json").c_str()), 0);
                 },
                 "loop.json: cannot read"},
        Breakage{"AdCardWithoutATip",
                 [](const std::string& d) {
                     // Renaming the key keeps the JSON valid and the text in place, so the only
                     // fault is the missing "tip".
                     Replace(d + "/ads/cards.json", "\"tip\": \"Lamps that stutter",
                             "\"hint\": \"Lamps that stutter");
                 },
                 "ads/cards.json: cards[0].tip: missing"},
        Breakage{"AdCardTitleNotAText",
                 [](const std::string& d) {
                     Replace(d + "/ads/cards.json", "\"Hide when the lights flicker\"", "7");
                 },
                 "ads/cards.json: cards[0].title: expected a text"},
        Breakage{"AdCardArtNotInTheAtlas",
                 [](const std::string& d) {
                     Replace(d + "/ads/cards.json", "\"ads/card_key\"", "\"ads/card_nowhere\"");
                 },
                 "ads/cards.json: cards[2].art: no sprite \"ads/card_nowhere\""},
        Breakage{"RigNumberBeyondADouble",
                 [](const std::string& d) {
                     // A double ends near 1.8e308, so 1e999 fails while the text is parsed. No
                     // bone exists yet to name, and the error is put on the document.
                     Replace(d + "/rigs/player.json", "\"length\": 0.56", "\"length\": 1e999");
                 },
                 "player.json: (document)"},
        Breakage{"RigLengthOutOfRange",
                 [](const std::string& d) {
                     // 1e300 fits a double, so parsing succeeds and the field's own check must
                     // refuse it. It is far beyond a float's limit of about 3.4e38.
                     Replace(d + "/rigs/player.json", "\"length\": 0.56", "\"length\": 1e300");
                 },
                 "player.json: bones[2].length: must be a finite number"},
        Breakage{"RigUnknownKey",
                 [](const std::string& d) {
                     Replace(d + "/rigs/player.json", "\"format\": 1", "\"format\": 1, \"colour\": 3");
                 },
                 "player.json: colour: unknown key"},
        Breakage{"RecipeNumberBeyondADouble",
                 [](const std::string& d) {
                     Replace(d + "/sounds/ui.json", "\"duration\": 0.08", "\"duration\": 1e999");
                 },
                 "ui.json: not valid JSON"},
        Breakage{"SoundsSymlinkLoop",
                 [](const std::string& d) {
                     ASSERT_EQ(::symlink("loop.json", (d + "/sounds/loop.json").c_str()), 0);
                 },
                 "loop.json: cannot read"},
        Breakage{"RecipeGroupsTenThousandDeep",
                 [](const std::string& d) {
                     // The brackets balance, so depth is the only fault. The limit of 8 has to act
                     // while reading, before 10000 nested levels can use up the stack.
                     Replace(d + "/sounds/ui.json", kTune,
                             "\"" + Repeat("(", 10000) + "A4:1" + Repeat(")", 10000) + "\"");
                 },
                 "ui.json: sounds.playBtn.layers[1].notes: groups nested deeper than 8"},
        Breakage{"RecipeOfATrillionNotes",
                 [](const std::string& d) {
                     // Four nested repeats give 1000^4, a trillion notes, from a few characters.
                     // The second repeat already makes a million, so the limit of 4096 must act
                     // before the notes are written out.
                     Replace(d + "/sounds/ui.json", kTune, "\"((((A4:1)x1000)x1000)x1000)x1000\"");
                 },
                 "notes: more than 4096 notes"},
        Breakage{"RecipeLongLayerRepeatedTenThousandTimes",
                 [](const std::string& d) {
                     // Each number is plausible alone, but together they are not: copies 300 long
                     // that start every 0.075 overlap up to 300 / 0.075 = 4000 deep. The refusal
                     // has to come from an estimate, as rendering it is what must be avoided.
                     SetRecipe(d + "/sounds/ui.json", "textTyping",
                               R"({"duration": 300, "layers": [{"osc": "white", "length": 300,
                                   "env": {"attack": 0.001, "release": 0.02},
                                   "repeat": {"count": 10000, "interval": 0.075}}]})");
                 },
                 "ui.json: sounds.textTyping: too costly to render"},
        Breakage{"RecipeTooLong",
                 [](const std::string& d) {
                     // The one layer is tiny, 0.006 long, so little work is involved and only the
                     // total duration can be the reason for refusal.
                     SetRecipe(d + "/sounds/ui.json", "textTyping",
                               R"({"duration": 599, "layers": [{"osc": "white", "length": 0.006,
                                   "env": {"attack": 0.001, "release": 0.02}}]})");
                 },
                 "ui.json: sounds.textTyping: too long to render"}),
    [](const ::testing::TestParamInfo<Breakage>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sh
