#pragma once
// A real headless engine over a fresh temporary data folder, for tests.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace sh::test {

inline std::string MakeTempDir(const std::string& tag = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("stillhouse-" + tag + "-XXXXXX")).string();
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// Removes its folder when it goes out of scope.
struct TempDir {
    std::string path = MakeTempDir();
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct TestEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    explicit TestEngine(std::uint64_t seed = 1) {
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir.path;
        o.seed = seed;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
    }
    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }
    // Runs n frames of 1/60 s.
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
};

}  // namespace sh::test
