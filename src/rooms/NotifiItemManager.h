#pragma once
// The single on-screen use prompt: a marker over the usable piece and the button for its kind of use.
// Only one piece owns it at a time; a late close from a former owner is ignored.
// It also tells what a search found: a short notice with the icon and name of every item taken (stacked,
// newest on top, each fading out after a moment), and a soft "empty" over a container with nothing inside.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Engine;
class Furniture;
class GameObject;
class Image;
class PickableItem;
class PopIn;
class RectTransform;
class Text;
class WorldText;

// One notice of the pickup list, as its template builds it.
class PickupNotice : public Component {
public:
    // Level data.
    Ref<Image> icon;
    Ref<Text> label;

    float age = 0;  // seconds of game time shown
};

class NotifiItemManager : public Component {
public:
    // Level data.
    Ref<GameObject> interactBtn;
    Ref<GameObject> jumpInBtn;
    Ref<GameObject> rewardBtn;
    // The marker over the piece; it pops in through its PopIn when it has one.
    Ref<GameObject> notifiObj;

    // The column the pickup notices stack in (top edge first) and the template of one notice.
    Ref<RectTransform> pickupList;
    PrefabRef pickupNotice;
    float pickupTime = 1.5f;  // seconds a notice stays, its fade included
    float pickupFade = 0.4f;
    float pickupGap = 8;  // design pixels between two notices
    int maxPickups = 4;   // the oldest goes when one more comes
    // The word over an empty container, and how long it stays (fading out over its last third).
    Ref<WorldText> emptyText;
    float emptyTime = 1.2f;

    Ref<Furniture> currentNotifiItem;

    static NotifiItemManager* Of(Engine& engine);

    void Awake() override;
    void Update() override;
    // `position`: world point of the marker.
    void Open(Furniture& item, Vector2 position);
    void Close(Furniture& item);
    void Close();

    bool markerShown() const;

    // The item was taken from a container or the floor: its icon and name show for a moment.
    void ShowPickup(const PickableItem& item);
    // A container was opened with nothing inside: "empty" at `position` (world) and a soft sound.
    void ShowEmpty(Vector2 position);
    // The notices shown now, newest first.
    const std::vector<Ref<PickupNotice>>& pickups() const { return notices; }
    bool emptyShown() const;

private:
    std::vector<Ref<PickupNotice>> notices;
    float emptyLeft = 0;
    void LayOutPickups();

    void ShowMarker(bool show);
    PopIn* markerAppear() const;
    static void Show(const Ref<GameObject>& obj, bool show);
};

}  // namespace sh
