/*
 * Runs two independent displays. Open records a Furniture as owner of the prompt, shows the marker
 * and picks the button, and Close(item) undoes this for that owner alone. ShowPickup and ShowEmpty
 * start timed messages, which Update ages, fades and removes with game time. The notices vector is
 * the order on screen, so each change to it is followed by LayOutPickups.
 */
#include "rooms/NotifiItemManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/WorldText.h"
#include "rooms/Furniture.h"
#include "rooms/PickableItem.h"
#include "rooms/RoomScreens.h"

namespace sh {

NotifiItemManager* NotifiItemManager::Of(Engine& engine) {
    GameRun* gp = GameRun::instance(engine);
    return gp ? gp->notifiItemManager.get() : nullptr;
}

void NotifiItemManager::Show(const Ref<GameObject>& obj, bool show) {
    if (GameObject* o = obj.get()) o->SetActive(show);
}

void NotifiItemManager::Awake() {
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
    if (WorldText* t = emptyText.get()) t->gameObject().SetActive(false);
}

void NotifiItemManager::ShowPickup(const PickableItem& item) {
    RectTransform* list = pickupList.get();
    if (!list || !pickupNotice) return;
    GameObject* made = engine().scene().Instantiate(pickupNotice.prefab, &list->transform());
    PickupNotice* notice = made ? made->GetComponent<PickupNotice>() : nullptr;
    // A template without a PickupNotice is destroyed again, so no unmanaged object stays in the
    // column.
    if (!notice) {
        if (made) engine().scene().Destroy(made);
        return;
    }
    if (Image* icon = notice->icon.get())
        if (const SpriteRenderer* sr = item.spriteRenderer.get()) icon->sprite = sr->spriteName();
    if (Text* label = notice->label.get()) label->text = item.displayName;
    notices.insert(notices.begin(), notice);
    // The word belonged to the search before this one.
    if (WorldText* t = emptyText.get()) t->gameObject().SetActive(false);
    emptyLeft = 0;
    // The floor of 1 keeps the notice just added even when maxPickups is 0 or negative. With 4, a
    // fifth notice pushes out the one at the back, which is the oldest.
    while (static_cast<int>(notices.size()) > std::max(1, maxPickups)) {
        if (PickupNotice* old = notices.back().get()) engine().scene().Destroy(&old->gameObject());
        notices.pop_back();
    }
    LayOutPickups();
}

// Stacks downwards from the column's top, keeping each notice's x. Two notices 40 high with a gap
// of 8 land at y 0 and -48; an empty reference takes up no space.
void NotifiItemManager::LayOutPickups() {
    float y = 0;
    for (const Ref<PickupNotice>& n : notices)
        if (RectTransform* rt = n ? n->gameObject().GetComponent<RectTransform>() : nullptr) {
            rt->SetAnchoredPosition({rt->anchoredPosition().x, -y});
            y += rt->sizeDelta.y + pickupGap;
        }
}

// The timer starts only when there is a text to show, while the sound plays with or without it.
void NotifiItemManager::ShowEmpty(Vector2 position) {
    if (WorldText* t = emptyText.get()) {
        t->transform().SetPosition({position.x, position.y, 0});
        t->SetAlpha(1);
        t->gameObject().SetActive(true);
        emptyLeft = emptyTime;
    }
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(gp->gameData().emptySearch, 0, 0.6f);
}

bool NotifiItemManager::emptyShown() const {
    const WorldText* t = emptyText.get();
    return t && t->gameObject().activeSelf();
}

void NotifiItemManager::Update() {
    const float dt = time().deltaTime();
    bool gone = false;
    for (Ref<PickupNotice>& n : notices) {
        PickupNotice* notice = n.get();
        if (!notice) {
            gone = true;
            continue;
        }
        notice->age += dt;
        const float left = pickupTime - notice->age;
        if (left <= 0) {
            engine().scene().Destroy(&notice->gameObject());
            // Only cleared here, because erasing would invalidate the running loop; the erase_if
            // below removes the empty entries together.
            n = nullptr;
            gone = true;
        } else if (CanvasGroup* g = notice->gameObject().GetComponent<CanvasGroup>()) {
            // With a fade of 0.4 and 0.2 seconds left, alpha is 0.5. A fade of 0 avoids the
            // division and keeps the notice opaque until it goes.
            g->alpha = pickupFade > 0 ? std::clamp(left / pickupFade, 0.f, 1.f) : 1.f;
        }
    }
    if (gone) {
        std::erase_if(notices, [](const Ref<PickupNotice>& n) { return !n; });
        LayOutPickups();
    }
    if (emptyLeft > 0) {
        emptyLeft -= dt;
        WorldText* t = emptyText.get();
        if (!t) return;
        // With an emptyTime of 1.2 the fade lasts 0.4 seconds: the word stays opaque until then,
        // and at 0.1 seconds left its alpha is 0.25.
        const float fade = emptyTime / 3;
        if (emptyLeft <= 0)
            t->gameObject().SetActive(false);
        else
            t->SetAlpha(fade > 0 ? std::clamp(emptyLeft / fade, 0.f, 1.f) : 1.f);
    }
}

PopIn* NotifiItemManager::markerAppear() const {
    GameObject* o = notifiObj.get();
    return o ? o->GetComponent<PopIn>() : nullptr;
}

// Showing goes through the PopIn when the marker has one; hiding skips it and switches the object
// off directly.
void NotifiItemManager::ShowMarker(bool show) {
    if (PopIn* pop = show ? markerAppear() : nullptr)
        pop->Appear();
    else
        Show(notifiObj, show);
}

bool NotifiItemManager::markerShown() const {
    GameObject* o = notifiObj.get();
    return o && o->activeSelf();
}

void NotifiItemManager::Open(Furniture& item, Vector2 position) {
    currentNotifiItem = &item;
    if (GameObject* m = notifiObj.get()) {
        m->transform().SetPosition({position.x, position.y, 0});
        // The marker's slide channel, if any, ends where the marker now stands.
        if (PopIn* pop = markerAppear()) pop->ChangePos(m->transform().localPosition());
    }
    ShowMarker(true);
    // interactType holds a single value, so at most one of the three buttons ends up active and
    // the one from the former owner is switched off.
    Show(interactBtn, item.furnitureDef.interactType == EInteract::Interact);
    Show(jumpInBtn, item.furnitureDef.interactType == EInteract::Goto);
    Show(rewardBtn, item.furnitureDef.interactType == EInteract::Reward);
}

void NotifiItemManager::Close(Furniture& item) {
    // Open replaces the owner without closing the former one, so a piece may still call this after
    // losing the prompt; it must not hide its successor's marker.
    if (currentNotifiItem.get() != &item) return;
    ShowMarker(false);
    currentNotifiItem = nullptr;
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
}

// Hides the prompt whoever owns it and leaves currentNotifiItem as it is.
void NotifiItemManager::Close() {
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
    ShowMarker(false);
}

}  // namespace sh
