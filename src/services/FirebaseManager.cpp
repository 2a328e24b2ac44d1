#include "services/FirebaseManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

namespace sh {

std::string FirebaseManager::path() const {
    return Files::Join(engine.dataFolder(), kFileName);
}

void FirebaseManager::LogEvent(const std::string& name, const Params& params) {
    nlohmann::json line;
    line["event"] = name;
    line["params"] = nlohmann::json::object();
    for (const auto& [k, v] : params) line["params"][k] = v;
    line["time"] = engine.time().realtimeSinceStartup();
    std::ofstream out(path(), std::ios::app);
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) engine.log().Warning(path() + ": the analytics event \"" + name + "\" could not be written");
}

}  // namespace sh
