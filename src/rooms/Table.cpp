#include "rooms/Table.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GamePlay.h"
#include "platform/GameObject.h"
#include "rooms/NotifiItemManager.h"

namespace sh {

void Puller::SetOpened(bool value) {
    if (value == openedFlag) return;
    openedFlag = value;
    if (pullObj) pullObj->SetActive(value);
    GamePlay* gp = GamePlay::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(value ? gp->gameData().drawerOpen : gp->gameData().drawerClose, 0, 0.8f);
}

void Puller::PutItem(EPickable kind) {
    GamePlay* gp = GamePlay::instance(engine());
    GameObject* made = gp ? gp->GetPickableItem(kind) : nullptr;
    if (!made) return;
    itemType = kind;
    item = made;
    if (pullObj) made->transform().SetParent(&pullObj->transform(), false);
    made->transform().SetLocalPosition({0, 0.3f, 0});
    made->transform().SetLocalScale({1, 1, 1});
}

void Puller::Interact() {
    SetOpened(!openedFlag);
}

void Table::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus = std::dynamic_pointer_cast<TableStatus>(inStatus);
    if (!thisStatus) {
        thisStatus = std::make_shared<TableStatus>();
        return;
    }
    for (EPickable kind : thisStatus->items) importItem(kind);
    if (thisStatus->releasedSpiders) spidersInside = 0;
}

void Table::PutItem(EPickable itemType) {
    Furniture::PutItem(itemType);
    importItem(itemType);
}

void Table::importItem(EPickable itemType) {
    std::vector<Puller*> empty;
    for (auto& p : pullers)
        if (p && !p->item) empty.push_back(p.get());
    if (empty.empty()) return;
    empty[static_cast<std::size_t>(random().Range(0, static_cast<int>(empty.size())))]->PutItem(itemType);
}

bool Table::CanInteract() const {
    for (auto& p : pullers)
        if (p && !p->opened()) return true;
    return false;
}

void Table::Notifi(bool value) {
    GamePlay* gp = GamePlay::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        Puller* p = nextPuller ? nextPuller.get() : (pullers.empty() ? nullptr : pullers.front().get());
        Vector3 at = p ? p->transform().position() : transform().position();
        n->Open(*this, {at.x, at.y});
    } else {
        n->Close(*this);
    }
}

void Table::Interact() {
    for (std::size_t i = 0; i < pullers.size(); ++i) {
        Puller* p = pullers[i].get();
        if (!p || p->opened()) continue;
        // Taking the item out of the drawer is the player's; opening it is the table's.
        p->Interact();
        onInteractEvt.Invoke();
        if (i + 1 < pullers.size()) {
            nextPuller = pullers[i + 1];
            Notifi(true);
        } else {
            Furniture::Interact();
        }
        return;
    }
}

void Table::OutOfRange() {
    Furniture::OutOfRange();
    for (auto& p : pullers)
        if (p && p->opened()) p->Interact();
    nextPuller = pullers.empty() ? Ref<Puller>() : pullers.front();
    if (thisStatus) thisStatus->Uninteract();
}

}  // namespace sh
