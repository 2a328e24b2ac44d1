#pragma once
// Rigs loaded once per engine and shared by every skeleton that uses them, keyed by file.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/SkeletonData.h"

namespace sh {

class SkeletonDataCache : public EngineSystem {
public:
    explicit SkeletonDataCache(Engine& engine) : engine(engine) {}

    // The engine's cache, added on first use. Add it at start-up (before the first frame) in the game, so
    // that it is never added while the engine walks its systems.
    static SkeletonDataCache& Of(Engine& engine);

    // engine.resourceFolder()/rigs/<name>.json. Null (and every error in the log, once per file) when the
    // file is missing or invalid.
    std::shared_ptr<const SkeletonData> Get(const std::string& rigName);
    // Any rig file by path.
    std::shared_ptr<const SkeletonData> GetFile(const std::string& path);
    std::string PathOf(const std::string& rigName) const;
    // Errors of the last failed load of `path`, empty when it loaded.
    const DataErrors& ErrorsOf(const std::string& path) const;

private:
    struct Entry {
        std::shared_ptr<const SkeletonData> data;
        DataErrors errors;
    };
    Engine& engine;
    std::unordered_map<std::string, Entry> byPath;
};

}  // namespace sh
