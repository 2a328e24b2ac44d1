#pragma once
// Base of every piece of a room that the player can notice, use or that keeps a saved state: its record,
// its depth scale in the room, its distance to the player, the side it is used from, and the use protocol.
#include <memory>

#include "core/FurniteStatus.h"
#include "core/GameTypes.h"
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Room;
class PlayerHands;
class GameObject;

// Which side a piece is used from: each of x and y is -1, 0 (any) or +1.
struct InteractSide {
    int x = 0, y = 0;
};

template <>
struct FieldCodec<InteractSide> : ValueCodecBase<InteractSide> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry&);
    static void Apply(InteractSide& v, const nlohmann::json& j, BuildContext&) {
        v = {j[0].get<int>(), j[1].get<int>()};
    }
};

// What the level data tunes on every piece.
struct FurnitureDef {
    int maxItemContain = 0;                        // hidden items it can hold; 0 holds none
    float noticeDistance = 2.4f;                   // world units, weighted by depth
    bool ignoreAutoScale = false;                  // its visual keeps scale 1 at every depth
    InteractSide interactSide;                     // the side it is used from; any by default
    EInteract interactType = EInteract::Interact;  // which prompt button it shows
};

class Furniture : public Component {
public:
    FurnitureDef furnitureDef;  // named apart from the pieces' own `def`

    // Part of the template (level data): the visual root; the first child when left empty.
    Ref<GameObject> graphics;

    // Virtual operations, in slot order.
    virtual void Import(std::shared_ptr<FurniteStatus> inStatus);
    virtual std::shared_ptr<FurniteStatus> GetStatus() const;
    virtual void AutoScale(Room& room);
    virtual void PutItem(EPickable itemType);
    virtual bool CanInteract() const;
    // "Notifi": notify, show (true) or hide the use prompt of this piece.
    virtual void Notifi(bool value);
    virtual void Interact();
    virtual void Uninteract();
    virtual void OutOfRange();
    virtual void Enable();
    virtual void Disable();
    // The point the player's distance is measured from: the piece itself, unless a piece is reached along
    // an edge of the floor (a door) rather than at one spot.
    virtual Vector2 NoticePoint() const;

    std::shared_ptr<FurniteStatus> status() const { return GetStatus(); }
    bool CanPutItem() const;
    bool OutRange() const { return GetDistanceFromPlayer() < 0; }
    // Weighted distance to the player, or -1 beyond noticeDistance. Needs AutoScale first.
    float GetDistanceFromPlayer() const;
    bool CheckSide(const PlayerHands& player) const;
    void ItemPicked(EPickable itemType);

    Room* currentRoom() const { return room.get(); }
    PlayerHands* player() const { return playerRef.get(); }
    float ratio() const { return depthRatio; }
    // The visual's transform: `graphics`, else the first child, else the piece itself.
    Transform& GraphicsTransform() const;

    void Awake() override;

protected:
    Ref<Room> room;
    Ref<PlayerHands> playerRef;
    float depthRatio = 1;

private:
    Ref<GameObject> visual_;  // `graphics`, or the first child when Awake found none named
};

}  // namespace sh
