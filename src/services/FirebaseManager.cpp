#include "services/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"
#include "services/GameConfig.h"
#include "services/JsonLine.h"

namespace sh {

FirebaseManager::FirebaseManager(Engine& engine)
    : engine(engine), filePath(Files::Join(engine.dataFolder(), kFileName)) {}

FirebaseManager::~FirebaseManager() {
    if (fetchThread.joinable()) fetchThread.join();
}

const std::string& FirebaseManager::path() const {
    return filePath;
}

std::string FirebaseManager::RemoteConfigFile() const {
    return remoteConfigPath.empty() ? Files::Join(engine.dataFolder(), kRemoteConfigFileName)
                                    : remoteConfigPath;
}

void FirebaseManager::Write(const std::string& line) {
    if (LineWriter* writer = LineWriter::Of(engine))
        writer->Append(path(), line);
    else
        engine.log().Warning(path() + ": no line writer, an analytics line was dropped");
}

void FirebaseManager::LogEvent(std::string_view name, const Params& params) {
    JsonLine line(lineBuffer);
    line.Key("event").Text(name).Key("params").Open();
    for (const auto& [key, value] : params) {
        line.Key(key);
        if (const auto* text = std::get_if<std::string>(&value))
            line.Text(*text);
        else
            line.Number(std::get<double>(value));
    }
    line.Close().Key("time").Number(engine.time().realtimeSinceStartup());
    line.End();
    Write(lineBuffer);
}

void FirebaseManager::SetUserProperty(const std::string& name, const std::string& value) {
    JsonLine line(lineBuffer);
    line.Key("user_property").Text(name).Key("value").Text(value);
    line.Key("time").Number(engine.time().realtimeSinceStartup());
    line.End();
    Write(lineBuffer);
}

void FirebaseManager::Begin() {
    if (begun) return;
    begun = true;
    // The play day was counted by the run's start in this same frame; the local service is always there and
    // answers on the next frame, as a real one answers later.
    engine.tasks().Post([this] { OnDependencyChecked(DependencyStatus::Available); });
}

void FirebaseManager::OnDependencyChecked(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        engine.log().Error("Could not resolve all analytics dependencies: UnavailableOther");
        return;
    }
    SetUserProperty("retent_type", std::to_string(TimeManager::retention(engine)));
    SetUserProperty("days_played", std::to_string(TimeManager::dayPlayed(engine)));
    // The defaults are what GameConfig returns now: a key the fetch does not carry keeps its value.
    Fetch();
}

FirebaseManager::FetchResult FirebaseManager::ReadRemoteValues(const std::string& file) {
    FetchResult r;
    std::string error;
    auto text = Files::ReadAll(file, &error);
    if (!text) {
        r.error = file + ": no remote values (" + (error.empty() ? "cannot be read" : error) + ")";
        return r;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = file + ": not a JSON object of remote values";
        return r;
    }
    for (const auto& key : GameConfig::kKeys) {
        auto it = j.find(key.name);
        if (it == j.end()) continue;
        if (!it->is_number_integer()) {
            r.error = file + ": " + key.name + ": expected a whole number, got " + it->dump();
            r.values.clear();
            return r;
        }
        // Every value is a count, a room number or seconds: a negative one, or one that 32 bits would turn
        // negative, is a broken file rather than a setting.
        const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > 0x7fffffffULL
                                ? -1
                                : it->get<long long>();
        if (v < 0 || v > 0x7fffffff) {
            r.error =
                file + ": " + key.name + ": expected a whole number from 0 to 2147483647, got " + it->dump();
            r.values.clear();
            return r;
        }
        r.values.emplace_back(key.name, v);
    }
    r.ok = true;
    return r;
}

void FirebaseManager::Fetch() {
    engine.log().Info("Fetching data...");
    if (fetchThread.joinable()) fetchThread.join();
    // Only the file name crosses to the thread; the answer comes back through the task queue.
    fetchThread = std::thread([file = RemoteConfigFile(), &tasks = engine.tasks(), this] {
        FetchResult result = ReadRemoteValues(file);
        tasks.Post([this, result = std::move(result)] { OnFetched(result); });
    });
}

void FirebaseManager::OnFetched(const FetchResult& result) {
    fetchDone = true;
    Log& log = engine.log();
    if (!result.ok) {
        log.Info("Fetch encountered an error.");
        // No file is the desktop's "no network"; a file that is there but broken is worth a warning.
        if (Files::Exists(RemoteConfigFile()))
            log.Warning(result.error);
        else
            log.Info(result.error);
        log.Info("Fetch failed for unknown reason");
        return;
    }
    log.Info("Fetch completed successfully!");
    log.Info("Remote data loaded and ready (last fetch time " +
             std::to_string(engine.time().realtimeSinceStartup()) + ").");
    GameConfig config(engine);
    for (const auto& key : GameConfig::kKeys)
        for (const auto& [name, value] : result.values)
            if (name == key.name) config.Set(key, static_cast<int>(value));
}

void LogBuyBooster(Engine& engine, EPickable booster, int price) {
    if (FirebaseManager* fb = FirebaseManager::Of(engine))
        fb->LogEvent("buy_booster",
                     {{"booster_name", std::string(NameOf(booster))}, {"price", std::to_string(price)}});
}

}  // namespace sh
