#pragma once
// A screen-space overlay: the root of a tree of UI elements. Canvas units are reference pixels: the canvas
// is as tall as the reference resolution (1080) and as wide as the screen's aspect makes it. Canvas space
// has its origin at the bottom-left corner of the screen and y up; screen pixels have it top-left, y down.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderList.h"

namespace sh {

class Graphic;
struct RectFrame;
struct GroupState;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Draws its graphics in the renderer's screen pass while it is active (when the engine has a Renderer).
class Canvas : public Component, public ScreenDrawable {
public:
    // Canvases draw in ascending order and the highest takes the pointer first; ties go by the order in
    // which the canvases were enabled (later on top).
    int sortingOrder = 0;
    Vector2 referenceResolution{1920, 1080};

    // Screen pixels per canvas unit: screen height / reference height.
    float scaleFactor() const;
    // The whole canvas in canvas units.
    Vector2 size() const;
    // Screen size in pixels: the Display's, or 1920 x 1080 when the engine has none.
    Vector2 screenSize() const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // Walks the enabled graphics in drawing order (parents before children, earlier siblings first),
    // laying out each element once and adding up the canvas groups on the way down. Sub-trees under
    // another Canvas belong to that canvas and are left out; graphics without a RectTransform too.
    void Visit(const std::function<void(Graphic&, const RectFrame&, const GroupState&)>& fn) const;

    void OnEnable() override { Register(); }
    // Catches a renderer or event system added after the canvas.
    void LateUpdate() override { Register(); }
    void OnDisable() override;
    void DrawScreen(Renderer& renderer) override;
    int screenOrder() const override { return sortingOrder; }

private:
    void Register();
    Renderer* drawnBy = nullptr;
    class EventSystem* routedBy = nullptr;
};

}  // namespace sh
