#pragma once
// A plate of a steel door's lock system that takes one item kind; the room opens its exit door once every
// plate holds its item.
#include <memory>

#include "core/LockPartStatus.h"
#include "platform/FieldCodec.h"
#include "rooms/Furniture.h"

namespace sh {

class LockPart : public Furniture {
public:
    // Level data.
    EPickable keyType = EPickable::Painting_Circle;
    Ref<GameObject> placeParent;
    LevelEvent onInstallEvt;

    std::shared_ptr<LockPartStatus> thisStatus;

    void Import(std::shared_ptr<FurniteStatus> inStatus) override;
    std::shared_ptr<FurniteStatus> GetStatus() const override { return thisStatus; }
    bool CanInteract() const override;
    void Notifi(bool value) override;
    void Interact() override;
    void OutOfRange() override;
};

}  // namespace sh
