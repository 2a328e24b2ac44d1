#include "platform/Canvas.h"

#include <algorithm>

#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace sh {

namespace {
void Collect(const GameObject& o, std::vector<Graphic*>& out, bool isRoot) {
    if (!o.activeInHierarchy() || !o.alive()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (const auto& c : o.children()) Collect(*c, out, false);
}
}  // namespace

Vector2 Canvas::screenSize() const {
    if (auto* d = engine().GetSystem<Display>(); d && d->pixelHeight() > 0)
        return {static_cast<float>(d->pixelWidth()), static_cast<float>(d->pixelHeight())};
    return {1920, 1080};
}

float Canvas::scaleFactor() const {
    float refH = referenceResolution.y > 0 ? referenceResolution.y : 1080.f;
    return screenSize().y / refH;
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return s > 0 ? screenSize() / s : Vector2{};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    float s = scaleFactor();
    return {p.x * s, screenSize().y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    float s = scaleFactor();
    if (s <= 0) return {};
    return {p.x / s, (screenSize().y - p.y) / s};
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
    std::vector<Graphic*> out;
    if (isActiveAndEnabled()) Collect(gameObject(), out, true);
    return out;
}

void Canvas::Register() {
    if (drawnBy) return;
    drawnBy = engine().GetSystem<Renderer>();
    if (drawnBy) drawnBy->AddScreenDrawable(this);
}

void Canvas::OnDisable() {
    if (drawnBy) drawnBy->RemoveScreenDrawable(this);
    drawnBy = nullptr;
}

void Canvas::DrawScreen(Renderer& renderer) {
    for (Graphic* g : GraphicsInOrder()) g->Draw(renderer, *this);
}

std::vector<Canvas*> CanvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> all;
    for (Canvas* c : engine.scene().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) all.push_back(c);
    std::stable_sort(all.begin(), all.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

}  // namespace sh
