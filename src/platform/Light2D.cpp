/*
 * Keeps a light registered with the renderer while it is enabled, and turns its settings into the
 * light it emits.
 */
#include "platform/Light2D.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sh {

Color Light2D::Emitted() const {
    // Negative settings clamp to 0.
    const float k = std::max(0.f, color.a) * std::max(0.f, intensity);
    return {std::max(0.f, color.r) * k, std::max(0.f, color.g) * k, std::max(0.f, color.b) * k, 1};
}

void Light2D::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddLight(this);
}

void Light2D::OnDisable() {
    if (renderer) renderer->RemoveLight(this);
}

}  // namespace sh
