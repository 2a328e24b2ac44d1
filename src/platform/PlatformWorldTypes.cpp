#include "platform/PlatformTypes.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterWorldTypes(TypeRegistry& /*types*/) {}

}  // namespace sh
