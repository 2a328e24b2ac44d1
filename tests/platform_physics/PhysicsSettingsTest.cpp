// The layer file: the shipped one loads, and every kind of broken file is refused with a message naming
// the file, the field and what is wrong.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PhysicsSettings.h"
#include "platform/PhysicsWorld.h"

namespace sh::testing {
namespace {

TEST(PhysicsSettingsTest, ShippedFileLoadsWithASymmetricMatrix) {
    auto r = PhysicsSettings::Load(Files::Join(STILLHOUSE_DEFAULT_DATA_DIR, "physics.json"));
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    const PhysicsSettings& s = *r;
    EXPECT_EQ(s.NameToLayer("Default"), 0);
    EXPECT_EQ(s.NameToLayer("Nowhere"), -1);
    EXPECT_EQ(s.LayerToName(s.NameToLayer("Wall")), "Wall");
    // Runs over all 32 possible layer indices, including those the file gives no name, so the
    // lookup must hold for unused ones too.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) EXPECT_EQ(s.LayersTouch(a, b), s.LayersTouch(b, a)) << a << " " << b;
    std::vector<std::string> unknown;
    // An unknown name adds no bit to the mask and is handed back in the list, while the known
    // names still count.
    LayerMask m = s.GetMask({"Player", "Monster", "Ghost"}, &unknown);
    EXPECT_EQ(m, LayerMask::Layer(s.NameToLayer("Player")) | LayerMask::Layer(s.NameToLayer("Monster")));
    EXPECT_EQ(unknown, std::vector<std::string>{"Ghost"});
}

// A layer's index is its place in the list, so A is 0, B is 1 and C is 2. Only B lists A, yet the
// pair must be set in both directions, since a one-sided matrix would make the answer depend on
// the order of the arguments.
TEST(PhysicsSettingsTest, PairListedOnOneSideTouchesBothWays) {
    auto r = PhysicsSettings::Parse(R"({"version": 1, "layers": ["A", "B", "C"], "touches": {"B": ["A"]}})",
                                    "t.json");
    ASSERT_TRUE(r) << FormatDataErrors(r.errors);
    EXPECT_TRUE(r->LayersTouch(0, 1));
    EXPECT_TRUE(r->LayersTouch(1, 0));
    EXPECT_FALSE(r->LayersTouch(0, 0)) << "a layer touches itself only when listed";
    EXPECT_FALSE(r->LayersTouch(2, 0));
    // Index 40 is past the last possible layer, 31, and must give false rather than read beyond
    // the matrix.
    EXPECT_FALSE(r->LayersTouch(0, 40));
}

// One broken file's text together with the full message expected for it.
struct BadFile {
    const char* text;
    const char* error;
    // GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it
    // a failing case would be shown as raw bytes instead of the message it stands for.
    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.error; }
};

class BadPhysicsFile : public ::testing::TestWithParam<BadFile> {};

// Parse works on the text alone; the name passed with it serves only as the prefix of the
// messages, so no file is needed.
TEST_P(BadPhysicsFile, IsRefusedWithItsReason) {
    auto r = PhysicsSettings::Parse(GetParam().text, "physics.json");
    EXPECT_FALSE(r);
    // The whole formatted text is compared, so a case must produce exactly this one error. A
    // sample with a second mistake in it would fail here.
    EXPECT_EQ(FormatDataErrors(r.errors), GetParam().error);
}

// The cases go from the outside in: JSON syntax, the root value, the version, unknown keys, the
// layer list and then the touch lists. Positions in the messages count from 0, and a duplicate is
// reported where it is repeated: "A", "B", "A" gives layers[2]. Values aren't converted, so the
// version "1" in quotes is refused. The names "0" to "32" make 33 layers, one more than the limit.
// A new rule in the parser needs its own entry here with the exact wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPhysicsFile,
    ::testing::Values(
        BadFile{R"({"version": 1, "layers": ["A"],)", "physics.json: not valid JSON"},
        BadFile{R"([1, 2])", "physics.json: expected an object, found array"},
        BadFile{R"({"layers": ["A"]})",
                "physics.json: version: missing; add \"version\": 1 as the first key of the file"},
        BadFile{R"({"version": "1", "layers": ["A"]})",
                "physics.json: version: expected a whole number such as 1, found \"1\""},
        BadFile{R"({"version": 2, "layers": ["A"]})",
                "physics.json: version: 2 is newer than this build reads (1); it was written by a later "
                "version of the game"},
        BadFile{R"({"version": 1, "layers": ["A"], "colour": 3})", "physics.json: colour: unknown key"},
        BadFile{R"({"version": 1})", "physics.json: layers: missing"},
        BadFile{R"({"version": 1, "layers": []})", "physics.json: layers: needs at least one layer"},
        BadFile{R"({"version": 1, "layers": ["A", 7]})",
                "physics.json: layers[1]: expected a name, found number"},
        BadFile{R"({"version": 1, "layers": ["A", ""]})", "physics.json: layers[1]: empty name"},
        BadFile{R"({"version": 1, "layers": ["A", "B", "A"]})",
                "physics.json: layers[2]: duplicate layer \"A\""},
        BadFile{
            R"({"version": 1, "layers": ["0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15",
                 "16","17","18","19","20","21","22","23","24","25","26","27","28","29","30","31","32"]})",
            "physics.json: layers: has 33 layers, at most 32 are possible"},
        BadFile{R"({"version": 1, "layers": ["A"], "touches": ["A"]})",
                "physics.json: touches: expected an object of layer lists, found array"},
        BadFile{R"({"version": 1, "layers": ["A"], "touches": {"B": ["A"]}})",
                "physics.json: touches.B: unknown layer \"B\""},
        BadFile{R"({"version": 1, "layers": ["A"], "touches": {"A": "A"}})",
                "physics.json: touches.A: expected an array of layer names, found string"},
        BadFile{R"({"version": 1, "layers": ["A"], "touches": {"A": ["A", "Wal"]}})",
                "physics.json: touches.A[1]: unknown layer \"Wal\""},
        BadFile{R"({"version": 1, "layers": ["A"], "touches": {"A": [null]}})",
                "physics.json: touches.A[0]: expected a layer name, found null"}));

TEST(PhysicsSettingsTest, WorldWithABrokenFileLogsAndRunsOnTheDefaultLayer) {
    std::string folder = ::testing::TempDir() + "stillhouse-bad-physics";
    ASSERT_TRUE(Files::CreateDirectories(folder));
    // The file must be in place before the physics world is added below, because the world loads
    // its layers then. The JSON itself is valid; only the type of "layers" is wrong.
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(folder, "physics.json"), R"({"version": 1, "layers": 3})"));
    EngineOptions o;
    o.headless = true;
    o.echoLog = false;
    o.dataDir = folder;
    // Both folders are the one with the broken file, so neither offers a valid physics.json.
    o.resourceDir = folder;
    Engine engine(o);
    auto& physics = engine.AddSystem<PhysicsWorld>(engine);
    EXPECT_TRUE(engine.log().Contains(Files::Join(folder, "physics.json") +
                                      ": layers: expected an array of names, found number"));
    EXPECT_EQ(physics.settings().layers(), std::vector<std::string>{"Default"});
    // The fallback layer touches itself, unlike a layer from a file, which does so only when it is
    // listed.
    EXPECT_TRUE(physics.LayersTouch(0, 0));
    // Asking the world for a missing name also writes a log line, so this lookup has to come
    // before the check that follows it.
    EXPECT_EQ(physics.NameToLayer("Player"), -1);
    EXPECT_TRUE(engine.log().Contains("no layer named \"Player\""));
}

TEST(PhysicsSettingsTest, MissingFileIsNamed) {
    auto r = PhysicsSettings::Load("/nonexistent/physics.json");
    ASSERT_FALSE(r);
    // A result of 0 from rfind with start 0 means the text begins with this prefix. Whatever
    // follows it in the message is left unchecked.
    EXPECT_EQ(FormatDataErrors(r.errors).rfind("/nonexistent/physics.json: cannot be read", 0), 0u)
        << FormatDataErrors(r.errors);
}

}  // namespace
}  // namespace sh::testing
