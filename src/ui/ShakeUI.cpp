/*
 * Steps the control through shrinking sideways offsets from the anchored position saved in Awake;
 * since each step is measured from that position, neither a restart nor a disable in mid-shake can
 * leave it displaced.
 */
#include "ui/ShakeUI.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace sh {

void ShakeUI::Awake() {
    rt = gameObject().GetComponent<RectTransform>();
    if (RectTransform* r = rt.get()) home = r->anchoredPosition();
}

void ShakeUI::OnDisable() {
    if (RectTransform* r = rt.get()) r->SetAnchoredPosition(home);
}

void ShakeUI::Shake() {
    if (seq.valid()) StopSequence(seq);
    seq = StartSequence(shake(), "shake");
}

Task ShakeUI::shake() {
    const float offsets[] = {-14, 12, -9, 6, -3, 0};
    // Six steps of 0.04 s take 0.24 s, and the final offset of 0 lands the control exactly on
    // home.
    for (float dx : offsets) {
        if (RectTransform* r = rt.get()) r->SetAnchoredPosition({home.x + dx, home.y});
        co_await RealSeconds{0.04f};
    }
}

}  // namespace sh
