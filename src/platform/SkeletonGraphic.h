#pragma once
// The UI variant of a skeleton: the same rig, pose and track 0, drawn in screen space among the canvas
// drawables. Until the canvas gives it a rectangle, the object's world transform is read as canvas
// reference pixels (1920 x 1080, origin at the screen centre, y up), scaled to the screen's height.
#include <vector>

#include "platform/RenderList.h"
#include "platform/SkeletonAnimation.h"

namespace sh {

class SkeletonGraphic : public SkeletonComponentBase, public ScreenDrawable {
public:
    using SkeletonComponentBase::SkeletonComponentBase;

    static constexpr float kReferenceHeight = 1080.f;

    // Canvas reference pixels per rig unit.
    float pixelsPerUnit = 100.f;
    // Lower orders are drawn first among the screen drawables.
    int sortingOrder = 0;

    // Rig space to screen pixels (origin top-left, y down) for a screen of the given size.
    Affine2 RigToScreen(int screenWidth, int screenHeight) const;

    int screenOrder() const override { return sortingOrder; }
    void OnEnable() override;
    void OnDisable() override;
    void DrawScreen(Renderer& renderer) override;

private:
    Renderer* renderer = nullptr;
    std::vector<SkeletonDrawItem> scratch;
};

}  // namespace sh
