#pragma once
// What the player sees from inside a wardrobe: the screen darkened with the slit of light between the doors,
// and the air left.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Image;
class GameObject;
class HideCabinet;

class HideView : public Component {
public:
    // Level data.
    Ref<GameObject> view;  // shown while the player is inside a cabinet
    Ref<Image> airBar;     // filled by the share of air left

    void Awake() override;
    void LateUpdate() override;

private:
    HideCabinet* Occupied() const;
};

}  // namespace sh
