#pragma once
// The services folder's part of start-up (ads, analytics, remote values, reminders): start-up calls these
// without knowing any of the services' classes.
#include <string>
#include <vector>

#include "platform/DataError.h"

namespace sh {

class Engine;
class TypeRegistry;

// The services' level-data types.
void RegisterServiceTypes(TypeRegistry& types);
// The line writer, the analytics and attribution managers and the ad provider, once per engine.
void AddServiceSystems(Engine& engine);
// The services' own data files (the house ad cards): their faults into `errors`, what each
// holds into `details`.
void CheckServiceData(Engine& engine, DataErrors& errors, std::vector<std::string>& details);

}  // namespace sh
