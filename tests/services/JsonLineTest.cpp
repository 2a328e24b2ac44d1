// The event logs' line builder: every text a room or monster name could carry comes out as JSON that reads
// back to the same text (or U+FFFD for bytes that are not UTF-8), and numbers stay numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "services/JsonLine.h"

namespace sh {
namespace {

TEST(JsonLine, TextsReadBackAsWrittenAndBadBytesAsReplacement) {
    const struct {
        std::string in, readsAs;
    } cases[] = {
        {"hall_a1(Clone)", "hall_a1(Clone)"},
        {"say \"hi\" \\ back", "say \"hi\" \\ back"},
        {std::string("tab\tnew\nnul\0bell\x07", 18), std::string("tab\tnew\nnul\0bell\x07", 18)},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x95\xAF", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x95\xAF"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"lone \x80 byte", "lone \xEF\xBF\xBD byte"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    std::string out;
    for (const auto& c : cases) {
        JsonLine line(out);
        line.Key("event").Text(c.in).Key(c.in).Text("k");
        line.End();
        const auto j = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << out;
        EXPECT_EQ(j["event"], c.readsAs) << out;
        EXPECT_TRUE(j.contains(c.readsAs)) << out;
    }
}

TEST(JsonLine, NestedObjectsKeepTheirOrderAndNumbersStayDoubles) {
    std::string out;
    JsonLine line(out);
    line.Key("event").Text("ad_impression").Key("params").Open();
    line.Key("value").Number(0).Key("big").Number(1e300).Key("bad").Number(std::nan(""));
    line.Key("inf").Number(std::numeric_limits<double>::infinity()).Key("t").Number(0.1);
    line.Close().Key("time").Number(2.5);
    line.End();
    EXPECT_EQ(out, R"({"event":"ad_impression","params":{"value":0.0,"big":1e+300,"bad":null,"inf":null,)"
                   R"("t":0.1},"time":2.5})");
    JsonLine empty(out);
    empty.Key("params").Open().Close();
    empty.End();
    EXPECT_EQ(out, R"({"params":{}})");
}

}  // namespace
}  // namespace sh
