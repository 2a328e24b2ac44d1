#pragma once
// Loads and validates every read-only data file, as start-up does, and reports every error.
#include <string>
#include <vector>

namespace sh {

class Engine;

struct DataCheckReport {
    std::vector<std::string> errors;   // "file: path.to.field: what is wrong"
    std::vector<std::string> details;  // what each file holds, for --verbose
    bool ok() const { return errors.empty(); }
};

DataCheckReport CheckAllData(Engine& engine);

}  // namespace sh
