#pragma once
// Loads and validates every read-only data file, by the same steps start-up takes, and reports every error.
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "platform/DataError.h"

namespace sh {

class AudioSystem;
class Engine;

struct DataCheckReport {
    DataErrors errors;
    std::vector<std::string> details;  // what each file holds, for --verbose
    bool ok() const { return errors.empty(); }
};

// Every file but the templates: physics.json, the rigs, the sound recipes (rendered into `audio`),
// gamedata.json and its layer names. Start-up runs this and stops on any error it reports; the check runs it
// too, then LoadLevelData for the templates as BuildGame does, so the two agree on what is usable.
std::optional<GameData> LoadDataFiles(Engine& engine, AudioSystem& audio, DataCheckReport& report);

DataCheckReport CheckAllData(Engine& engine);

}  // namespace sh
