#include "rooms/NotifiItemManager.h"

#include "platform/GameObject.h"
#include "rooms/Furniture.h"
#include "rooms/RoomScreens.h"

namespace sh {

void NotifiItemManager::Show(const Ref<GameObject>& obj, bool show) {
    if (GameObject* o = obj.get()) o->SetActive(show);
}

void NotifiItemManager::Awake() {
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
}

PopIn* NotifiItemManager::markerAppear() const {
    GameObject* o = notifiObj.get();
    return o ? o->GetComponent<PopIn>() : nullptr;
}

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
    Show(interactBtn, item.interactType == EInteract::Interact);
    Show(jumpInBtn, item.interactType == EInteract::Goto);
    Show(rewardBtn, item.interactType == EInteract::Reward);
}

void NotifiItemManager::Close(Furniture& item) {
    if (currentNotifiItem.get() != &item) return;
    ShowMarker(false);
    currentNotifiItem = nullptr;
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
}

void NotifiItemManager::Close() {
    Show(interactBtn, false);
    Show(jumpInBtn, false);
    Show(rewardBtn, false);
    ShowMarker(false);
}

}  // namespace sh
