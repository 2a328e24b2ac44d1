/*
 * Two HUD buttons that hook up their own clicks in Start: one toggles a set of canvas groups, the
 * other sends the run a jump.
 */
#include "ui/HudButtons.h"

#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace sh {

void HideUIBtn::Start() {
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { click(); });
}

void HideUIBtn::click() {
    // Taken before the flip: a first click with view true sets alpha to 0 and turns input off, the
    // next restores both.
    const bool wasShown = view;
    view = !view;
    for (auto& cg : cgs)
        if (CanvasGroup* g = cg.get()) {
            g->alpha = wasShown ? 0.f : 1.f;
            // An unseen counter must not spend a vitamin under a stray finger.
            g->interactable = g->blocksRaycasts = view;
        }
}

void SkipRoomBtn::Start() {
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { click(); });
}

void SkipRoomBtn::click() {
    // Without a run the click does nothing.
    if (GameRun* gp = GameRun::instance(engine())) gp->Jump(jumpNext);
}

}  // namespace sh
