#include "services/AppsflyerManager.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"

namespace sh {

std::string AppsflyerManager::path() const {
    return Files::Join(engine.dataFolder(), kFileName);
}

void AppsflyerManager::SendFlag(const char* name) {
    eventsSend.clear();
    eventsSend[name] = "";
    Send(name);
}

void AppsflyerManager::SendLevelAchieved(int level) {
    eventsSend.clear();
    eventsSend["af_level"] = std::to_string(level);
    Send(VeltEvents::AF_LEVEL_ACHIEVED);
}

void AppsflyerManager::Send(const std::string& name) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["values"] = eventsSend;
    line["time"] = engine.time().realtimeSinceStartup();
    if (LineWriter* writer = LineWriter::Of(engine))
        writer->Append(path(), line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    else
        engine.log().Warning(path() + ": no line writer, an attribution event was dropped");
}

void SendLevelAchieved(Engine& engine, int level) {
    if (AppsflyerManager* af = AppsflyerManager::Of(engine)) af->SendLevelAchieved(level);
}

}  // namespace sh
