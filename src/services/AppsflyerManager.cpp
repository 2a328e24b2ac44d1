/*
 * Writes each attribution event as a JSON line: a sender fills the shared `eventsSend` map, then
 * Send formats it and queues it with the line writer.
 */
#include "services/AppsflyerManager.h"

#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"
#include "services/JsonLine.h"

namespace sh {

AppsflyerManager::AppsflyerManager(Engine& engine)
    : engine(engine), filePath(Files::Join(engine.dataFolder(), kFileName)) {}

void AppsflyerManager::SendFlag(const char* name) {
    // The map outlives each event, so without this the previous event's values would be sent
    // again.
    eventsSend.clear();
    eventsSend[name] = "";
    Send(name);
}

void AppsflyerManager::SendLevelAchieved(int level) {
    eventsSend.clear();
    eventsSend["af_level"] = std::to_string(level);
    Send(VeltEvents::AF_LEVEL_ACHIEVED);
}

// Expects `eventsSend` to be filled already. Without a line writer the event is lost with a
// warning and is not kept for later.
void AppsflyerManager::Send(const std::string& name) {
    JsonLine line(lineBuffer);
    line.Key("event").Text(name).Key("values").Open();
    for (const auto& [key, value] : eventsSend) line.Key(key).Text(value);
    line.Close().Key("time").Number(engine.time().realtimeSinceStartup());
    line.End();
    if (LineWriter* writer = LineWriter::Of(engine))
        writer->Append(path(), lineBuffer);
    else
        engine.log().Warning(path() + ": no line writer, an attribution event was dropped");
}

void SendLevelAchieved(Engine& engine, int level) {
    if (AppsflyerManager* af = AppsflyerManager::Of(engine)) af->SendLevelAchieved(level);
}

}  // namespace sh
