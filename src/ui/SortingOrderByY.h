#pragma once
// Keeps a sprite's sorting order following its height, so lower objects draw in front.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

namespace sh {

class SortingOrderByY : public Component {
public:
    int sortingOrder = 0;
    Ref<SpriteRenderer> spriteRenderer;

    // -(world y * 10), truncated toward zero: y 2.35 gives -23, y -1.5 gives 15.
    static int OrderFor(float worldY);

    void Start() override;
    void Update() override;
};

}  // namespace sh
