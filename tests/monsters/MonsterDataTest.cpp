// A kind's tuning in level data: each mistake is named by its key, and a good object sets every field.
#include <gtest/gtest.h>

#include "monsters/MonsterData.h"
#include "platform/TypeRegistry.h"

namespace sh::test {
namespace {

TEST(MonsterDataLevelData, MistakesAreNamedByTheirKey) {
    TypeRegistry types;
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"moveSped": 2})", "moveSped: unknown key"},
        {R"({"runAnim": 3})", "runAnim: expected a string"},
        {R"({"goThroughDoor": 1.5})", "goThroughDoor: expected a whole number"},
        {R"({"goThroughDoor": -1})", "goThroughDoor: must be 0 or more"},
        {R"({"moveSpeed": -2})", "moveSpeed: must be 0 or more"},
        {R"([1])", "expected an object of monster tuning values"},
        {R"({"goThroughDoor": 2, "moveSpeed": 60, "runAnim": "run", "caption": "[lights flicker]"})", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldCodec<MonsterData>::Check(nlohmann::json::parse(c.json), types), c.error) << c.json;
}

}  // namespace
}  // namespace sh::test
