/*
 * Adds the camera fields to the type registry, then calls the world and UI registrations, so one
 * call covers all three groups.
 */
#include "platform/PlatformTypes.h"

#include "platform/Camera.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterPlatformTypes(TypeRegistry& types) {
    types.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
    RegisterWorldTypes(types);
    RegisterUiTypes(types);
}

}  // namespace sh
