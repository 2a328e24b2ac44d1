/*
 * Walks a tree of UI elements and hands its graphics to a callback with their laid-out frame and
 * accumulated group state; DrawScreen paints through that walk. The canvas size and both point
 * conversions derive from scaleFactor, so they agree on one scale. Register ties the canvas to the
 * renderer and event system, and OnDisable undoes it.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <array>

#include "platform/CanvasGroup.h"
#include "platform/Display.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace sh {

namespace {
using VisitFn = std::function<void(Graphic&, const RectFrame&, const GroupState&)>;

void VisitTree(const GameObject& o, const RectFrame& parentFrame, const GroupState& above, const VisitFn& fn,
               bool isRoot) {
    if (!o.activeInHierarchy() || !o.alive()) return;
    // One cast per component where possible: this runs for every element on every pointer event and frame.
    std::array<Graphic*, 4> graphics{};
    std::size_t graphicCount = 0;
    const RectTransform* rt = nullptr;
    GroupState groups = above;
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            // Collected first and passed to fn after the loop, because a later component may be a
            // group that changes the state or a nested canvas that ends the walk here. Graphics
            // past the fourth on one object are not visited.
            if (g->isActiveAndEnabled() && graphicCount < graphics.size()) graphics[graphicCount++] = g;
        } else if (auto* r = dynamic_cast<const RectTransform*>(c.get())) {
            rt = r;
        } else if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (cg->enabled()) groups = cg->Apply(groups);
        } else if (!isRoot && dynamic_cast<const Canvas*>(c.get())) {
            return;  // a nested canvas draws its own tree
        }
    }
    RectFrame frame = LayoutInParent(o, parentFrame);
    // Graphics need a rectangle to be drawn or hit.
    if (rt || isRoot)
        for (std::size_t i = 0; i < graphicCount; ++i) fn(*graphics[i], frame, groups);
    for (const auto& c : o.children()) VisitTree(*c, frame, groups, fn, false);
}
}  // namespace

void Canvas::Visit(const VisitFn& fn) const {
    if (isActiveAndEnabled()) VisitTree(gameObject(), RectFrame{}, GroupState{}, fn, true);
}

Vector2 Canvas::screenSize() const {
    // A display with zero height takes the fallback too, which keeps the scale above zero.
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
    // On a 1440 px high screen with reference height 1080 the scale is 1.333: canvas point (300,
    // 90) becomes pixel (400, 1320).
    return {p.x * s, screenSize().y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    float s = scaleFactor();
    if (s <= 0) return {};
    return {p.x / s, (screenSize().y - p.y) / s};
}

void Canvas::Register() {
    // Runs again each LateUpdate, so a null pointer marks what is still unregistered and keeps the
    // canvas from being added twice.
    if (!drawnBy) {
        drawnBy = engine().GetSystem<Renderer>();
        if (drawnBy) drawnBy->AddScreenDrawable(this);
    }
    if (!routedBy) {
        routedBy = engine().GetSystem<EventSystem>();
        if (routedBy) routedBy->AddCanvas(this);
    }
}

void Canvas::OnDisable() {
    if (drawnBy) drawnBy->RemoveScreenDrawable(this);
    if (routedBy) routedBy->RemoveCanvas(this);
    // Cleared so that the next Register adds the canvas again.
    drawnBy = nullptr;
    routedBy = nullptr;
}

void Canvas::DrawScreen(Renderer& renderer) {
    Visit([&](Graphic& g, const RectFrame& frame, const GroupState& groups) {
        g.Draw(renderer, *this, frame, groups.alpha);
    });
}

}  // namespace sh
