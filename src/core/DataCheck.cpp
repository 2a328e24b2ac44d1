#include "core/DataCheck.h"

#include "platform/Engine.h"

namespace sh {

DataCheckReport CheckAllData(Engine& engine) {
    DataCheckReport report;
    report.details.push_back("data folder: " + engine.resourceFolder());
    return report;
}

}  // namespace sh
