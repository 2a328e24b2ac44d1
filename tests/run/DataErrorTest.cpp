// Every loader of the game's files reports a fault the same way: the file, the path in it and what is
// wrong, with one formatted line; files without the version key are refused unless the player already has
// them from before the key.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/GameData.h"
#include "platform/AudioSystem.h"
#include "platform/DataError.h"
#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/PhysicsSettings.h"
#include "platform/PrefabLibrary.h"
#include "platform/SkeletonData.h"
#include "platform/SynthBank.h"
#include "run/GameBootstrap.h"
#include "services/FirebaseManager.h"
#include "services/HouseCards.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// A loader reading `file` (a template, a recipe folder's only file, ...) as the game does.
using Loader = std::function<DataErrors(test::TestEngine& e, const std::string& file)>;

// The library loads whole folders, so the file's name is cut off: "dir/x.json" loads "dir". The
// file therefore has to be alone in its folder, or a neighbour's fault could come first in the
// list.
DataErrors Template(test::TestEngine& e, const std::string& file) {
    AddGameSystems(*e);
    DataErrors errors;
    e->prefabs().LoadFolder(file.substr(0, file.find_last_of('/')), errors);
    return errors;
}
DataErrors Rig(test::TestEngine&, const std::string& file) {
    return LoadSkeletonData(file).errors;
}
// Cuts the path down to its folder as Template does, since recipes are also read a folder at a
// time.
DataErrors Recipes(test::TestEngine&, const std::string& file) {
    return LoadRecipeFolder(file.substr(0, file.find_last_of('/'))).errors;
}
// LoadGameData needs an audio system, so one lives just for this call; the error list is taken out
// of the result before it is destroyed.
DataErrors Game(test::TestEngine& e, const std::string& file) {
    AudioSystem audio(*e, AudioOptions{.forceLoopback = true});
    return LoadGameData(*e, audio, file).errors;
}
DataErrors Physics(test::TestEngine&, const std::string& file) {
    return PhysicsSettings::Load(file).errors;
}
DataErrors Cards(test::TestEngine&, const std::string& file) {
    return LoadHouseCards(file).errors;
}
// The reader is static, so no manager has to be built to check a file.
DataErrors Remote(test::TestEngine&, const std::string& file) {
    return FirebaseManager::ReadRemoteValues(file).errors;
}

// Each row writes one faulty text to a file, runs its loader and compares the first error with the
// expected file, path and message. A new loader needs a wrapper above and its own rows here.
TEST(DataError, EveryLoaderNamesTheFileThePathAndTheFault) {
    const std::string missing = "missing; add \"version\": 1 as the first key of the file";
    const std::string newer = "2 is newer than this build reads (1)";
    // An empty path means the fault belongs to the file as a whole, as with text that does not
    // parse, where there is no key to name.
    struct Case {
        const char* kind;
        Loader load;
        const char* name;  // in a folder of its own
        std::string text;
        std::string path;
        std::string what;  // the start of it
    };
    // Each loader gets broken JSON, a value of the wrong type and a version of 2; all but the
    // remote values also get a file without the key. That row is left out for them because such a
    // file is accepted, which the next test checks.
    const Case cases[] = {
        {"template", Template, "x.json", R"({"version": 1, "root": {)", "", "not valid JSON"},
        {"template", Template, "x.json", R"({"version": 1, "root": {"name": "X", "active": 3}})",
         "root.active", "expected true or false"},
        {"template", Template, "x.json", R"({"root": {"name": "X"}})", "version", missing},
        {"template", Template, "x.json", R"({"version": 2, "root": {"name": "X"}})", "version", newer},
        {"rig", Rig, "arm.json", R"({"version": 1, "bones": [)", "", "not valid JSON"},
        {"rig", Rig, "arm.json", R"({"version": 1, "bones": [{"name": "a", "x": "1"}]})", "bones[0].x",
         "must be a number"},
        // A rig written as they were before the key was named "version".
        {"rig", Rig, "arm.json", R"({"format": 1, "bones": [{"name": "a"}]})", "version",
         missing + " (in place of \"format\")"},
        {"rig", Rig, "arm.json", R"({"version": 2, "bones": [{"name": "a"}]})", "version", newer},
        {"sounds", Recipes, "s.json", R"({"version": 1, "sounds": )", "", "not valid JSON"},
        {"sounds", Recipes, "s.json",
         R"({"version": 1, "sounds": {"s": {"duration": "long", "layers": [{"osc": "white"}]}}})",
         "sounds.s.duration", "expected a number"},
        {"sounds", Recipes, "s.json", R"({"sounds": {}})", "version", missing},
        {"sounds", Recipes, "s.json", R"({"version": 2, "sounds": {}})", "version", newer},
        {"game data", Game, "gamedata.json", R"({"version": 1,)", "", "not valid JSON"},
        {"game data", Game, "gamedata.json", R"({"version": 1, "fullBatteryTime": "long"})",
         "fullBatteryTime", "expected a whole number"},
        {"game data", Game, "gamedata.json", R"({"fullBatteryTime": 90})", "version", missing},
        {"game data", Game, "gamedata.json", R"({"version": 2})", "version", newer},
        {"physics", Physics, "physics.json", R"({"version": 1, "layers": [)", "", "not valid JSON"},
        {"physics", Physics, "physics.json", R"({"version": 1, "layers": 3})", "layers",
         "expected an array of names"},
        {"physics", Physics, "physics.json", R"({"layers": ["Default"]})", "version", missing},
        {"physics", Physics, "physics.json", R"({"version": 2, "layers": ["Default"]})", "version", newer},
        {"ad cards", Cards, "cards.json", R"({"version": 1, "cards": [)", "", "not valid JSON"},
        {"ad cards", Cards, "cards.json",
         R"({"version": 1, "cards": [{"title": 7, "tip": "t", "art": "a"}]})", "cards[0].title",
         "expected a text"},
        {"ad cards", Cards, "cards.json", R"({"cards": [{"title": "t", "tip": "t", "art": "a"}]})", "version",
         missing},
        {"ad cards", Cards, "cards.json", R"({"version": 2, "cards": []})", "version", newer},
        {"remote values", Remote, "remote_config.json", R"({"inters_delay": )", "",
         "not a JSON object of remote values"},
        {"remote values", Remote, "remote_config.json", R"({"inters_delay": "soon"})", "inters_delay",
         "expected a whole number"},
        {"remote values", Remote, "remote_config.json", R"({"version": 2, "inters_delay": 5})", "version",
         newer},
    };
    for (const Case& c : cases) {
        // Names the row in any failure below, since all rows share the same assertions.
        SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
        // A new engine and folder for each row keep templates and files of one row out of the
        // next, which the folder loaders depend on.
        test::TestEngine e;
        test::TempDir dir;
        const std::string file = Files::Join(dir.path, c.name);
        // The stream is a temporary, so it is closed and its text written out by the end of this
        // statement, before the loader opens the file.
        std::ofstream(file) << c.text;
        const DataErrors errors = c.load(e, file);
        // Has to stop the test, because the lines below read errors[0]; the rows after a failing
        // one are then not run.
        ASSERT_FALSE(errors.empty());
        // For the folder loaders this also shows that the full path is put together again, as they
        // were handed just the folder.
        EXPECT_EQ(errors[0].file, file);
        EXPECT_EQ(errors[0].path, c.path);
        // Compares only as many characters as the row gives, so a loader may add detail after
        // them; the whole message is printed on a mismatch.
        EXPECT_EQ(errors[0].what.substr(0, c.what.size()), c.what) << errors[0].what;
        const std::string line = FormatDataError(errors[0]);
        EXPECT_EQ(line.rfind(file + ": " + (c.path.empty() ? "" : c.path + ": ") + c.what, 0), 0u) << line;
    }
}

// The player's own files were written before they carried the key: they still read, and the settings write
// it the next time they are saved. A file from a later build is refused by name and kept aside.
TEST(DataError, PlayersFilesWithoutAVersionStillReadAndNewerOnesAreSetAside) {
    test::TempDir dir;
    const std::string remote = Files::Join(dir.path, "remote_config.json");
    std::ofstream(remote) << R"({"inters_delay": 5})";
    auto values = FirebaseManager::ReadRemoteValues(remote);
    // Stops here on a failure, since the next line dereferences the result.
    ASSERT_TRUE(values) << FormatDataErrors(values.errors);
    // Compares the whole map, so the absent version must not turn up as an entry of its own.
    EXPECT_EQ(*values, (FirebaseManager::RemoteValues{{"inters_delay", 5}}));

    test::TestEngine e;
    const std::string prefs = Files::Join(dir.path, "prefs.json");
    std::ofstream(prefs) << R"({"values": {"volume": 3}})";
    {
        // The store is closed before the file is read back. Nothing is set here, so the rewrite
        // must come from opening or closing the store, and the check after the block covers both.
        KeyValueStore store(prefs, e->log());
        EXPECT_EQ(store.GetInt("volume"), 3);
    }
    const auto written = nlohmann::json::parse(Files::ReadAll(prefs).value_or("null"), nullptr, false);
    // The fallback of 0 differs from 1, so a file still without the key fails here.
    EXPECT_EQ(written.value("version", 0), 1) << written.dump();
    EXPECT_EQ(written["values"]["volume"], 3);

    // The first store is gone by now and cannot write over this text.
    std::ofstream(prefs, std::ios::trunc) << R"({"version": 2, "values": {"volume": 4}})";
    KeyValueStore newer(prefs, e->log());
    // The fallback of -1 tells a refused file from one that was read, which would give 4.
    EXPECT_EQ(newer.GetInt("volume", -1), -1);
    EXPECT_TRUE(e->log().Contains(prefs + ": version: 2 is newer than this build reads (1)"));
    // Checked while the store is still open, so the refused file has to be put aside by then and
    // not at closing.
    EXPECT_TRUE(Files::Exists(prefs + ".corrupt"));
}

}  // namespace
}  // namespace sh
