#pragma once
// A bookcase holding at most one hidden item: coins and vitamin bottles go straight to the player, anything
// else is knocked out onto the floor in front of it, where it becomes a floor item. Used once; an empty one
// is searched once too, and says it is empty.
#include <memory>

#include "core/BookCaseStatus.h"
#include "rooms/Furniture.h"

namespace sh {

class BookCase : public Furniture {
public:
    // Level data: the prompt point and where the item comes out.
    Ref<GameObject> notifiAnchor;

    std::shared_ptr<BookCaseStatus> thisStatus;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    // One item per bookcase: a later item replaces the earlier one.
    void PutItem(EPickable itemType) override;
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;

    // Where a knocked-out item lands: 2 units to the side the bookcase is used from, and down the floor by
    // the side's y over the room's depth ratio.
    Vector2 ThrowTarget(float ratioY) const;

private:
    Vector2 anchor() const;
};

}  // namespace sh
