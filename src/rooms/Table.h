#pragma once
// A table with drawers; the room's hidden items go into drawers drawn at random, one item per drawer.
#include <memory>
#include <vector>

#include "core/TableStatus.h"
#include "platform/FieldCodec.h"
#include "rooms/Furniture.h"

namespace sh {

class Puller;
class PickableItem;

// What the level data tunes on a table.
struct TableDef {
    int spidersInside = 0;  // spiders that come out of the first empty drawer opened
};

class Table : public Furniture {
public:
    TableDef def;

    // Parts of the template (level data).
    std::vector<Ref<Puller>> pullers;  // the drawers, in order
    LevelEvent onInteractEvt;

    // The drawer the next use opens, where the prompt stands.
    Puller* nextPuller() const { return nextPuller_.get(); }
    // Spiders still inside: none once they have come out (also in a restored run).
    int spidersInside() const { return spidersOut_ ? 0 : def.spidersInside; }

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus_; }
    void PutItem(EPickable itemType) override;
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
    void OutOfRange() override;
    // An empty drawer was opened: the spiders inside come out, once.
    void ReleaseSpider(Puller& puller);

    void Start() override;

private:
    void importItem(EPickable itemType);

    Ref<Puller> nextPuller_;
    std::shared_ptr<TableStatus> thisStatus_;
    bool spidersOut_ = false;
};

// One drawer of a table; its open look is also the parent of the item inside.
class Puller : public Component {
public:
    // Parts of the template (level data).
    Ref<GameObject> pullObj;

    bool opened() const { return opened_; }
    // The item inside, or null.
    PickableItem* item() const { return item_.get(); }
    // Shows the open look and plays the drawer sound, only when the value changes.
    void SetOpened(bool value);
    void SetTable(Table& t) { table_ = &t; }
    // A new item of the kind, inside the drawer (seen only while it is open).
    void PutItem(EPickable kind);
    // Toggles the drawer; opened, it hands its item to the player or lets the table's spiders out.
    void Interact();

private:
    bool opened_ = false;
    Ref<PickableItem> item_;
    Ref<Table> table_;
};

}  // namespace sh
