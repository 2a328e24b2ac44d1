#pragma once
// Keyboard and gamepad reach for the controls of a panel: arrows, WASD or the stick move the focus between
// the shown controls in their order, E / Enter / gamepad A press the focused one (a toggle flips), left and
// right move a focused slider by a tenth. The focused control wears the focus frame.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Selectable;

class FocusNav : public Component {
public:
    Ref<GameObject> frame;    // the highlight; laid over the focused control
    float framePadding = 14;  // canvas units around the control

    // The shown, usable controls in order, and the focused one (null when there is none).
    std::vector<Selectable*> Controls() const;
    Selectable* focused() const { return current.get(); }
    void Focus(Selectable* s);
    void Move(int step);
    void Press();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaceFrame();
    Ref<Selectable> current;
    double nextStickMove = 0;
};

}  // namespace sh
