/*
 * Closes a panel together with its listed elements. Close starts CloseRoutine, which waits out the
 * delay, starts each element's own closing, waits for the longest and deactivates the panel.
 * UpdateUIAppear edits the list that CloseRoutine and ActiveAll go through.
 */
#include "ui/ClosePanel.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace sh {

void ClosePanel::Close(std::function<void()> finishCallback, bool ignoreMainEvt, float closeDelay) {
    if (!gameObject().activeInHierarchy()) {
        if (finishCallback) finishCallback();
        return;
    }
    // A new Close replaces one in progress: the delay starts again and the earlier finishCallback
    // is not called.
    StopAllSequences();
    StartSequence(CloseRoutine(std::move(finishCallback), ignoreMainEvt, closeDelay), "close");
}

void ClosePanel::_close(bool ignoreMainEvt) {
    if (gameObject().activeInHierarchy()) Close({}, ignoreMainEvt, 0);
}

Task ClosePanel::CloseRoutine(std::function<void()> finishCallback, bool ignoreMainEvt, float closeDelay) {
    // Real time, as the elements' own closing: a panel closed while the game is paused still closes.
    co_await RealSeconds(closeDelay);
    if (!ignoreMainEvt) onStartCloseEvt.Invoke();
    // The elements close side by side, so the wait is the longest duration, not the sum: 0.2, 0.5
    // and 0.3 s give 0.5 s.
    float longest = 0;
    for (auto& ui : uIAppears) {
        if (!ui) continue;
        ui->Close({}, false, 0);
        longest = std::max(longest, ui->closeDuration);
    }
    co_await RealSeconds(longest);
    // Deactivated before the event and the callback, so both find the panel already closed.
    gameObject().SetActive(false);
    if (!ignoreMainEvt) onCloseEvt.Invoke();
    if (finishCallback) finishCallback();
}

void ClosePanel::ActiveAll() {
    gameObject().SetActive(true);
    for (auto& ui : uIAppears)
        if (ui) ui->gameObject().SetActive(true);
}

void ClosePanel::UpdateUIAppear(UIAppear* ui, bool add) {
    if (!ui) return;
    auto it = std::find_if(uIAppears.begin(), uIAppears.end(),
                           [ui](const Ref<UIAppear>& r) { return r.get() == ui; });
    // Adding a listed element or removing an unlisted one changes nothing, so repeated calls are
    // harmless.
    if (add && it == uIAppears.end()) uIAppears.emplace_back(ui);
    if (!add && it != uIAppears.end()) uIAppears.erase(it);
}

}  // namespace sh
