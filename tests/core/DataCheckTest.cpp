// The shipped data passes the start-up checks; a broken copy reports each fault with its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "run/DataCheck.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Engine> EngineOver(const std::string& resources, const std::string& dataDir) {
    EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.resourceDir = resources;
    o.echoLog = false;
    return std::make_unique<Engine>(o);
}

void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = *Files::ReadAll(file);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(DataCheck, ShippedDataIsValidAndABrokenCopyNamesEveryFault) {
    test::TempDir saves;
    {
        auto engine = EngineOver(STILLHOUSE_DEFAULT_DATA_DIR, saves.path);
        DataCheckReport report = CheckAllData(*engine);
        EXPECT_TRUE(report.ok()) << report.errors.front();
    }
    test::TempDir copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Replace(copy.path + "/gamedata.json", "\"Obstacle\"", "\"Obstacel\"");
    Replace(copy.path + "/rigs/player.json", "\"format\": 1", "\"format\": 1, \"colour\": 3");
    auto engine = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*engine);
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(report.errors[0].find("player.json: colour: unknown key"), std::string::npos)
        << report.errors[0];
    EXPECT_NE(report.errors[1].find("gamedata.json: playerLM[1]: no physics layer named \"Obstacel\""),
              std::string::npos)
        << report.errors[1];
}

// The reference pass runs on the templates that parsed, so one run names a template's broken field and
// another template's dangling reference, and a reference to the refused template adds no error of its own.
TEST(DataCheck, ABrokenTemplateAndADanglingReferenceAreReportedTogether) {
    test::TempDir saves, copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Replace(copy.path + "/templates/pieces/door_wood.json", "\"tutText\": \"Hint\"", "\"tutText\": 3");
    Replace(copy.path + "/templates/rooms/hall_a2.json", "\"exitDoor\": \"ExitDoor\"",
            "\"exitDoor\": \"NoSuchDoor\"");
    auto engine = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*engine);
    ASSERT_EQ(report.errors.size(), 2u) << report.errors.front();
    EXPECT_NE(report.errors[0].find("door_wood.json: root.components[0].tutText"), std::string::npos)
        << report.errors[0];
    EXPECT_NE(report.errors[1].find("hall_a2.json"), std::string::npos) << report.errors[1];
    EXPECT_NE(report.errors[1].find("exitDoor: no object at \"NoSuchDoor\""), std::string::npos)
        << report.errors[1];
}

}  // namespace
}  // namespace sh
