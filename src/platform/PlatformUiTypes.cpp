#include "platform/PlatformTypes.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterUiTypes(TypeRegistry& /*types*/) {}

}  // namespace sh
