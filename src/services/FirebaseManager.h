#pragma once
// Analytics events. For now a local sink: each event is one JSON line appended to analytics.jsonl in the
// data folder ({"event": name, "params": {...}, "time": seconds since start-up}).
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace sh {

class FirebaseManager : public EngineSystem {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit FirebaseManager(Engine& engine) : engine(engine) {}
    // The engine's analytics system, or null when none was added.
    static FirebaseManager* Of(Engine& engine) { return engine.GetSystem<FirebaseManager>(); }

    // Names and values are written as JSON strings (escaped); a write failure is logged, not thrown.
    void LogEvent(const std::string& name, const Params& params = {});
    std::string path() const;

private:
    Engine& engine;
};

}  // namespace sh
