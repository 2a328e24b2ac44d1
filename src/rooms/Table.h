#pragma once
// A table with drawers; the room's hidden items go into drawers drawn at random, one item per drawer.
#include <memory>
#include <vector>

#include "core/TableStatus.h"
#include "platform/FieldCodec.h"
#include "rooms/Furniture.h"

namespace sh {

class Puller;

class Table : public Furniture {
public:
    // Level data.
    int spidersInside = 0;
    std::vector<Ref<Puller>> pullers;  // the drawers, in order
    LevelEvent onInteractEvt;

    Ref<Puller> nextPuller;
    std::shared_ptr<TableStatus> thisStatus;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    void PutItem(EPickable itemType) override;
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
    void OutOfRange() override;

private:
    void importItem(EPickable itemType);
};

// One drawer of a table; its open look is also the parent of the item inside.
class Puller : public Component {
public:
    Ref<GameObject> pullObj;
    Ref<GameObject> item;  // the item object inside, or empty
    EPickable itemType = EPickable::Null;

    bool opened() const { return openedFlag; }
    void SetOpened(bool value);
    void PutItem(EPickable kind);
    void Interact();

private:
    bool openedFlag = false;
};

}  // namespace sh
