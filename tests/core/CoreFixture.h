/*
 * Gives each test its own engine on an empty folder. SetUp stops the test if the folder could not
 * be made, then builds the engine; Step advances it at 60 frames per second. Calling MakeEngine
 * again opens the same folder, which lets a test act out a restart.
 */
#pragma once
// A real headless engine over a temporary data folder that is removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace sh::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stillhouse-core-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside `pattern` itself. On failure it returns null and path
        // stays empty.
        char* made = ::mkdtemp(pattern.data());
        if (made) path = made;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty()) << "cannot create a temporary folder";
        engine = MakeEngine();
    }
    std::unique_ptr<Engine> MakeEngine() {
        EngineOptions o;
        o.headless = true;
        o.dataDir = folder.path;
        o.echoLog = false;
        return std::make_unique<Engine>(o);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60);
    }
    std::string File(const std::string& name) const { return folder.path + "/" + name; }

    // Declared before the engine, so it is destroyed after it and the folder outlives its user.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

}  // namespace sh::test
