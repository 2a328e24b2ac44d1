#pragma once
// Level-data names of the shared enumerations and of core's components (the flying coin).

namespace sh {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& types);

}  // namespace sh
