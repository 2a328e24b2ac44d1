#pragma once
// The single on-screen use prompt: a marker over the usable piece and the button for its kind of use.
// Only one piece owns it at a time; a late close from a former owner is ignored.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sh {

class Furniture;
class GameObject;
class PopIn;

class NotifiItemManager : public Component {
public:
    // Level data.
    Ref<GameObject> interactBtn;
    Ref<GameObject> jumpInBtn;
    Ref<GameObject> rewardBtn;
    // The marker over the piece; it pops in through its PopIn when it has one.
    Ref<GameObject> notifiObj;

    Ref<Furniture> currentNotifiItem;

    void Awake() override;
    // `position`: world point of the marker.
    void Open(Furniture& item, Vector2 position);
    void Close(Furniture& item);
    void Close();

    bool markerShown() const;

private:
    void ShowMarker(bool show);
    PopIn* markerAppear() const;
    static void Show(const Ref<GameObject>& obj, bool show);
};

}  // namespace sh
