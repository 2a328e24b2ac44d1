/*
 * Runs a table's drawers: hidden items are spread over them at random, a use opens the first
 * drawer still shut, and walking away shuts them again. A press goes from Table::Interact to the
 * drawer's own Interact, which offers its item to the player's hands or, when empty, calls back
 * into the table to let the spiders out. That call needs the link to the table that Start gives
 * the drawers. The record tells Import which items to lay out and whether the spiders are already
 * gone.
 */
#include "rooms/Table.h"

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "core/GameRun.h"
#include "core/MonsterStatus.h"
#include "core/PlayerHands.h"
#include "core/RoomStatus.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "rooms/MonsterBase.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"

namespace sh {

void Puller::SetOpened(bool value) {
    if (value == opened_) return;
    opened_ = value;
    if (pullObj) pullObj->SetActive(value);
    GameRun* gp = GameRun::instance(engine());
    if (SoundManager* sm = SoundManager::instance(engine()); sm && gp)
        sm->PlaySfx(value ? gp->gameData().drawerOpen : gp->gameData().drawerClose, 0, 0.8f);
}

void Puller::PutItem(EPickable kind) {
    GameRun* gp = GameRun::instance(engine());
    GameObject* made = gp ? gp->GetPickableItem(kind) : nullptr;
    PickableItem* pick = made ? made->GetComponent<PickableItem>() : nullptr;
    if (!pick) return;
    item_ = pick;
    if (pullObj) made->transform().SetParent(&pullObj->transform(), false);
    // Set after the parent, because local values count from the new parent.
    made->transform().SetLocalPosition({0, 0.3f, 0});
    made->transform().SetLocalScale({1, 1, 1});
}

void Puller::Interact() {
    SetOpened(!opened_);
    if (!opened_) return;
    Table* t = table_.get();
    PickableItem* inside = item_.get();
    if (!inside) {
        // Spiders coming out are answer enough; a drawer with nothing at all says so.
        const bool spiders = t && t->spidersInside() > 0;
        // The spider count is read before this call: the release brings spidersInside() down to 0,
        // and the empty notice would then show as well.
        if (t) t->ReleaseSpider(*this);
        if (NotifiItemManager* n = NotifiItemManager::Of(engine()); n && !spiders) {
            const Vector3 at = pullObj ? pullObj->transform().position() : transform().position();
            n->ShowEmpty({at.x, at.y + 0.5f});
        }
        return;
    }
    PlayerHands* p = t ? t->player() : nullptr;
    if (!p) return;
    // A full hand would leave the item in the drawer for good (nothing else empties a hand that holds a
    // spare key), and the run could not be finished: the held item goes to the floor in front of the table,
    // where it can be taken again, and the drawer's item comes to the hand.
    if (!IsConsumable(inside->itemType) && p->HeldKind() != EPickable::Null) {
        const Vector3 at = t->transform().position();
        // The item lands on the player's side of the table: with the table at (4, 2) and the
        // player at x = 3, it goes to (3.1, 1.1).
        p->TossHeldItem({at.x + (p->transform().position().x < at.x ? -0.9f : 0.9f), at.y - 0.9f, at.z});
    }
    // A refused item stays in the open drawer. Table::Interact skips open drawers, so it can be
    // tried again once OutOfRange has shut this one.
    if (!p->PickItem(*inside)) return;
    if (NotifiItemManager* n = NotifiItemManager::Of(engine())) n->ShowPickup(*inside);
    if (t) t->ItemPicked(inside->itemType);
    item_ = Ref<PickableItem>();
}

void Table::Start() {
    for (auto& p : pullers)
        if (p) p->SetTable(*this);
    nextPuller_ = pullers.empty() ? Ref<Puller>() : pullers.front();
}

// Without a run or a room it returns before marking anything, so the spiders stay in for a later
// empty drawer.
void Table::ReleaseSpider(Puller&) {
    if (spidersInside() <= 0) return;
    GameRun* gp = GameRun::instance(engine());
    Room* r = currentRoom();
    if (!gp || !r) return;
    PrefabRef* spider = gp->GetMonsterTemplate(EMonster::Spider);
    // spidersInside() is read again on each pass, so spidersOut_ may be set only after the loop;
    // set inside, it would end the loop after one spider.
    for (int i = 0; spider && *spider && i < spidersInside(); ++i) {
        GameObject* made = engine().scene().Instantiate(spider->prefab, &r->transform());
        MonsterBase* m = made ? made->GetComponent<MonsterBase>() : nullptr;
        if (!m) continue;
        Vector3 at = transform().position();
        made->transform().SetPosition({at.x + random().Range(-0.5f, 0.5f), at.y, at.z});
        m->Init(*r, nullptr);
        if (m->status) r->AddMonsterRecord(m->status);
        r->MonsterEnter(*m);
    }
    r->PlayTerrorSound();
    spidersOut_ = true;
    if (thisStatus_) thisStatus_->releasedSpiders = true;
}

void Table::Import(std::shared_ptr<FurniteStatus> inStatus) {
    thisStatus_ = std::dynamic_pointer_cast<TableStatus>(inStatus);
    if (!thisStatus_) thisStatus_ = std::make_shared<TableStatus>();
    // Whether the spiders are out is the record's: a record that never let them out holds them in.
    spidersOut_ = thisStatus_->releasedSpiders;
    // These items are already in the record, so they go straight to importItem and skip the base
    // class's PutItem.
    for (EPickable kind : thisStatus_->items) importItem(kind);
}

void Table::PutItem(EPickable itemType) {
    Furniture::PutItem(itemType);
    importItem(itemType);
}

// Draws among the drawers that hold nothing: with drawers 0 and 2 free, a draw of 1 gives drawer
// 2. When no drawer is free, no item is made.
void Table::importItem(EPickable itemType) {
    std::vector<Puller*> empty;
    for (auto& p : pullers)
        if (p && !p->item()) empty.push_back(p.get());
    if (empty.empty()) return;
    empty[static_cast<std::size_t>(random().Range(0, static_cast<int>(empty.size())))]->PutItem(itemType);
}

bool Table::CanInteract() const {
    for (auto& p : pullers)
        if (p && !p->opened()) return true;
    return false;
}

void Table::Notifi(bool value) {
    GameRun* gp = GameRun::instance(engine());
    NotifiItemManager* n = gp ? gp->notifiItemManager.get() : nullptr;
    if (!n) return;
    if (value) {
        Puller* p = nextPuller_ ? nextPuller_.get() : (pullers.empty() ? nullptr : pullers.front().get());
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
        p->Interact();
        onInteractEvt.Invoke();
        // With three drawers, opening drawer 0 moves the prompt to drawer 1; opening the last one
        // ends in the base class's Interact instead.
        if (i + 1 < pullers.size()) {
            nextPuller_ = pullers[i + 1];
            Notifi(true);
        } else {
            Furniture::Interact();
        }
        return;
    }
}

void Table::OutOfRange() {
    Furniture::OutOfRange();
    // Interact toggles, so it is called on open drawers alone: it shuts them and returns before it
    // could hand out an item or release spiders.
    for (auto& p : pullers)
        if (p && p->opened()) p->Interact();
    nextPuller_ = pullers.empty() ? Ref<Puller>() : pullers.front();
    if (thisStatus_) thisStatus_->Uninteract();
}

}  // namespace sh
