#pragma once
// For tests that break a copy of the shipped data: an engine over a chosen data folder, and an edit of one
// file in place.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"

namespace sh::test {

inline std::unique_ptr<Engine> EngineOver(const std::string& resources, const std::string& dataDir) {
    EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.resourceDir = resources;
    o.echoLog = false;
    return std::make_unique<Engine>(o);
}

// Replaces the first `from` in `file` by `to`; fails the test when `from` is not there.
inline void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = *Files::ReadAll(file);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

}  // namespace sh::test
