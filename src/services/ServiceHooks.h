#pragma once
// The services folder's part of start-up (ads, analytics, remote values, reminders): start-up calls these
// without knowing any of the services' classes.
#include <string>
#include <vector>

namespace sh {

class Engine;
class TypeRegistry;

// The services' level-data types.
void RegisterServiceTypes(TypeRegistry& types);
// The line writer, the analytics and attribution managers and the ad provider, once per engine.
void AddServiceSystems(Engine& engine);
// The services' own data files (the house ad cards): `file: path: what is wrong` into `errors`, what each
// holds into `details`.
void CheckServiceData(Engine& engine, std::vector<std::string>& errors, std::vector<std::string>& details);

}  // namespace sh
