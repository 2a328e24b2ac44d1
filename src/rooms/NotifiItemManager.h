#pragma once
// The single on-screen use prompt: a marker over the usable piece and the button for its kind of use.
// Only one piece owns it at a time; a late close from a former owner is ignored.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Furniture;
class GameObject;

class NotifiItemManager : public Component {
public:
    // Level data.
    Ref<GameObject> interactBtn;
    Ref<GameObject> jumpInBtn;
    Ref<GameObject> rewardBtn;
    Ref<GameObject> notifiObj;

    Ref<Furniture> currentNotifiItem;

    void Awake() override;
    // `position`: world point of the marker.
    void Open(Furniture& item, Vector2 position);
    void Close(Furniture& item);
    void Close();

    bool markerShown() const;

private:
    // The marker's look; a plain show and hide until the UI kit's appear animation takes this over.
    void ShowMarker(bool show);
    static void Show(const Ref<GameObject>& obj, bool show);
};

}  // namespace sh
