// Every input a fuzz target once failed on, replayed through the same entry point in the ordinary build
// (with the sanitizers of the asan build), so a fault that comes back fails the tests without clang.
// tests/fuzz/regressions/<target>/ holds them; scripts/fuzz adds new ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzEntries.h"
#include "platform/Files.h"

namespace sh::fuzz {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
    const fs::path root = fs::path(STILLHOUSE_FUZZ_REGRESSIONS);
    int replayed = 0;
    for (const Target& t : Targets()) {
        std::error_code ec;
        for (fs::directory_iterator it(root / t.name, ec), end; !ec && it != end; it.increment(ec)) {
            auto bytes = Files::ReadAll(it->path().string());
            ASSERT_TRUE(bytes) << it->path();
            SCOPED_TRACE(it->path().string());
            t.entry(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no inputs under " << root;
}

}  // namespace
}  // namespace sh::fuzz
