/*
 * Offers the day's gift, pays it and fades the panel away. OnEnable leads to Show, which selects
 * the slot for the day and moves the title out of the panel's way. _claimGiftToday pays, marks
 * today as taken and starts close. The claiming flag spans the fade: while it is set, Show and
 * further claims return early, and OnDisable uses it to finish a close that was cut short.
 */
#include "ui/DailyGiftUI.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "core/UserData.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/TextCache.h"
#include "platform/Time.h"

namespace sh {

DailyGift DailyGiftUI::GiftOfDay(int day) {
    switch (day) {
        case 1:
            return {150, 1, 0, 0};
        case 2:
            return {375, 0, 1, 1};
        case 3:
            return {550, 1, 1, 1};
        // Show and _claimGiftToday limit the day by the number of selectObjs, not by this table. A
        // fourth slot therefore needs its own case here, or that day pays only the default gift.
        default:
            return {};
    }
}

void DailyGiftUI::Grant(UserData& w, const DailyGift& g) {
    w.AddCoin(g.coins, true);
    w.AddVitamin(g.vitamins, true);
    w.AddFlashLight(g.flashLights, true);
    w.AddLockpick(g.lockpicks, true);
}

int DailyGiftUI::Day() {
    return TimeManager::dayPlayed(engine());
}

void DailyGiftUI::OnEnable() {
    Show();
}

void DailyGiftUI::OnDisable() {
    // Play started while the panel faded: the gift is paid, the panel just goes.
    if (claiming)
        if (GameObject* p = panel.get()) p->SetActive(false);
    // Cleared here so that an unfinished fade does not make Show return early at the next
    // OnEnable.
    claiming = false;
    KeepTitleClear(false);
}

// Saves the title's layout on the first complete call, puts it back on every such call and, with
// the panel up, narrows it from there. Working from the saved values keeps repeated calls from
// shrinking the title step by step. It does nothing if the title or the panel's RectTransform is
// absent.
void DailyGiftUI::KeepTitleClear(bool panelUp) {
    RectTransform* t = title.get();
    GameObject* p = panel.get();
    RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
    if (!t || !pr) return;
    TitleLayout& saved = titleLayout;
    if (!saved.saved) {
        saved.saved = true;
        saved.anchoredPosition = t->anchoredPosition();
        saved.sizeDelta = t->sizeDelta;
        for (Text* text : t->gameObject().GetComponentsInChildren<Text>(true))
            saved.fontSizes.emplace_back(text, text->fontSize);
    }
    t->SetAnchoredPosition(saved.anchoredPosition);
    t->sizeDelta = saved.sizeDelta;
    for (auto& [text, size] : saved.fontSizes)
        if (Text* x = text.get()) x->fontSize = size;
    if (!panelUp) return;
    // Both sit in the same parent: the free width is from its left edge to the panel's, less a gap each
    // side. The title is centred there; its anchors are its own centre, so only its offset moves.
    const Transform* parent = t->transform().parent();
    const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!parentRect) return;
    const float width = parentRect->rect().width;
    // The left edge is the anchor point plus the offset, less the pivot's share of the width. In a
    // parent 1000 wide, with anchor 1, offset -20, pivot 1 and a panel 400 wide, it is 1000 - 20 -
    // 400 = 580. Using sizeDelta as the width requires that the panel's anchors do not stretch it
    // horizontally.
    const float panelLeft =
        pr->anchorMin.x * width + pr->anchoredPosition().x - pr->pivot.x * pr->sizeDelta.x;
    const float free = panelLeft - 2 * titleGap;
    // With no room beside the panel the title keeps its restored layout.
    if (free <= 0) return;
    const float centre = titleGap + free / 2;
    // The offset counts from the title's anchor. With a left edge of 580 and a gap of 20, the free
    // width is 540 and its centre 290; a title anchored at 0.5 of 1000 then gets 290 - 500 = -210.
    t->SetAnchoredPosition({centre - t->anchorMin.x * width, saved.anchoredPosition.y});
    t->sizeDelta.x = std::min(saved.sizeDelta.x, free);
    Renderer* renderer = engine().GetSystem<Renderer>();
    if (!renderer) return;
    for (auto& [text, size] : saved.fontSizes) {
        Text* x = text.get();
        if (!x || x->text.empty()) continue;
        TextRequest req;
        req.markup = x->text;
        req.base.bold = x->bold;
        req.base.size = static_cast<float>(size);
        int w = 0, h = 0;
        renderer->texts().Measure(req, w, h);
        // The size shrinks in proportion and is rounded down: 40 measuring 720 wide in 540 free
        // becomes 30. The lower limit of 1 keeps a very narrow space from giving 0.
        if (static_cast<float>(w) > free)
            x->fontSize =
                std::max(1, static_cast<int>(static_cast<float>(size) * free / static_cast<float>(w)));
    }
}

void DailyGiftUI::Show() {
    if (claiming || TimeManager::getDailyGiftToday(engine())) return;
    const int d = Day();
    if (d < 1 || d > static_cast<int>(selectObjs.size())) return;
    for (std::size_t i = 0; i < selectObjs.size(); ++i) {
        const int slotDay = static_cast<int>(i) + 1;
        // On day 2 the first slot is marked claimed, the second selected and the third neither.
        // The claimed mark follows from the day number, not from a record of what was collected.
        if (GameObject* o = selectObjs[i].get()) o->SetActive(d == slotDay);
        if (i < claimedObjs.size())
            if (GameObject* o = claimedObjs[i].get()) o->SetActive(slotDay < d);
    }
    if (GameObject* p = panel.get()) {
        p->SetActive(true);
        if (!cg) cg = p->GetComponent<CanvasGroup>();
    }
    KeepTitleClear(true);
    if (CanvasGroup* g = cg.get()) {
        // Undoes what an earlier close left behind, when the group was faded out and no longer
        // interactable.
        g->alpha = 1;
        g->interactable = true;
    }
}

void DailyGiftUI::_claimGiftToday() {
    const int d = Day();
    // A second press while the panel fades must not pay twice.
    if (claiming || TimeManager::getDailyGiftToday(engine())) return;
    if (d < 1 || d > static_cast<int>(selectObjs.size())) return;
    if (static_cast<std::size_t>(d - 1) < claimedObjs.size())
        if (GameObject* o = claimedObjs[static_cast<std::size_t>(d - 1)].get()) o->SetActive(true);
    if (GameManager* gm = GameManager::instance(engine()))
        if (gm->userData()) Grant(*gm->userData(), GiftOfDay(d));
    // Today is marked before the fade starts, so leaving during the fade does not bring the gift
    // back.
    TimeManager::SetGetDailyGiftToday(engine(), true);
    claiming = true;
    StartSequence(close(), "daily gift close");
}

Task DailyGiftUI::close() {
    if (CanvasGroup* g = cg.get()) g->interactable = false;
    co_await Seconds{1};
    while (CanvasGroup* g = cg.get()) {
        // Opacity falls by 3 per game second, so a full fade takes about a third of a second after
        // the 1 s hold. Both stand still while the time scale is 0. Without a canvas group the
        // loop is skipped and the panel is hidden right after the hold.
        g->alpha -= 3.f * time().deltaTime();
        if (g->alpha <= 0) break;
        co_await NextFrame{};
    }
    if (GameObject* p = panel.get()) p->SetActive(false);
    claiming = false;
    KeepTitleClear(false);
}

}  // namespace sh
