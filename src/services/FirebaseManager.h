#pragma once
// Analytics events and user properties, and the fetch of the remote values. Here the analytics service is
// local: each event is one JSON line appended to analytics.jsonl in the data folder
// ({"event": name, "params": {...in order...}, "time": seconds since start-up}), written by the engine's
// line writer thread. Remote values come from a JSON file (remote_config.json in the data folder, or the
// file given on the command line), read on a thread of its own; the answer is applied on the main thread.
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "core/GameTypes.h"
#include "platform/Engine.h"

namespace sh {

enum class DependencyStatus { Available, UnavailableOther };

class FirebaseManager : public EngineSystem {
public:
    using ParamValue = std::variant<std::string, double>;
    using Params = std::vector<std::pair<std::string, ParamValue>>;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";

    explicit FirebaseManager(Engine& engine);
    ~FirebaseManager() override;
    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;
    // The engine's analytics system, or null when none was added.
    static FirebaseManager* Of(Engine& engine) { return engine.GetSystem<FirebaseManager>(); }

    // Hands the event to the writer at once; a write failure is logged, never thrown.
    void LogEvent(std::string_view name, const Params& params = {});
    void LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
        LogEvent(name, Params{{paramName, paramValue}});
    }
    void SetUserProperty(const std::string& name, const std::string& value);
    const std::string& path() const;

    // The start of the game (its first frame, once the play day is counted): on a later frame, as the
    // service answers, sets the user properties and fetches the remote values. Once per process.
    void Begin();
    // Where the remote values are fetched from; empty means remote_config.json in the data folder.
    std::string remoteConfigPath;
    std::string RemoteConfigFile() const;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    // The fetch thread's answer: the values read (by key), or what went wrong.
    struct FetchResult {
        bool ok = false;
        std::vector<std::pair<std::string, long long>> values;
        std::string error;
    };
    // Reads and checks a remote values file (no engine access, safe on any thread).
    static FetchResult ReadRemoteValues(const std::string& file);
    bool fetchFinished() const { return fetchDone; }

private:
    void OnDependencyChecked(DependencyStatus status);
    void Fetch();
    void OnFetched(const FetchResult& result);
    void Write(const std::string& line);

    Engine& engine;
    const std::string filePath;
    bool begun = false, fetchDone = false;
    std::thread fetchThread;
    std::string lineBuffer;  // reused by every line, so that logging allocates nothing once it has grown
};

// A booster bought in the shop: "buy_booster" with the booster's name and its price in coins.
void LogBuyBooster(Engine& engine, EPickable booster, int price);

}  // namespace sh
