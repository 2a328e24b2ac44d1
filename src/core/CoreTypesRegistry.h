#pragma once
// Level-data names of the shared enumerations.

namespace sh {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& types);

}  // namespace sh
