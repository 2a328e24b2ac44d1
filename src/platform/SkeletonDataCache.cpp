/*
 * Builds the path for a rig name, loads that file on the first request and serves later requests
 * for the same path string from the map.
 */
#include "platform/SkeletonDataCache.h"

#include "platform/Files.h"

namespace sh {

SkeletonDataCache& SkeletonDataCache::Of(Engine& engine) {
    if (auto* cache = engine.GetSystem<SkeletonDataCache>()) return *cache;
    return engine.AddSystem<SkeletonDataCache>(engine);
}

std::string SkeletonDataCache::PathOf(const std::string& rigName) const {
    return Files::Join(Files::Join(engine.resourceFolder(), "rigs"), rigName + ".json");
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Get(const std::string& rigName) {
    return GetFile(PathOf(rigName));
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::GetFile(const std::string& path) {
    auto it = byPath.find(path);
    if (it != byPath.end()) return it->second.data;
    SkeletonDataLoad load = LoadSkeletonData(path);
    for (const auto& e : load.errors) engine.log().Error(FormatDataError(e));
    // The entry is stored even when the load failed, so data stays null and later calls return
    // that null without reading or logging again.
    Entry& entry = byPath[path];
    if (load) entry.data = std::move(*load);
    entry.errors = std::move(load.errors);
    return entry.data;
}

const DataErrors& SkeletonDataCache::ErrorsOf(const std::string& path) const {
    // Gives paths that were never requested an empty list to refer to.
    static const DataErrors none;
    auto it = byPath.find(path);
    return it == byPath.end() ? none : it->second.errors;
}

}  // namespace sh
