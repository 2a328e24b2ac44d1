#include "platform/Graphic.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace sh {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            color.a * tint.a * CanvasGroup::AlphaAt(gameObject())};
}

bool Graphic::IsRaycastHit(Vector2 screen) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    if (!rt || !CanvasGroup::BlocksRaycastsAt(gameObject())) return false;
    return rt->ContainsScreenPoint(screen);
}

}  // namespace sh
