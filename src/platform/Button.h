#pragma once
// A control that raises onClick when it is clicked while interactable.
#include "platform/Event.h"
#include "platform/Selectable.h"

namespace sh {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace sh
