#pragma once
// A control that raises onClick when it is clicked while interactable.
#include "platform/Event.h"
#include "platform/Selectable.h"

namespace sh {

class LevelEvent;

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // Level data's click actions: runs the event on every click (adds to any listeners already there).
    void AddClickEvent(const LevelEvent& ev);
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace sh
