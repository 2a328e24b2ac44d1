#pragma once
// A trigger area that raises its level-data event the first time a body walks into it.
#include "platform/Component.h"
#include "platform/FieldCodec.h"

namespace sh {

class Collider2D;

class EventTrigger : public Component {
public:
    LevelEvent evt;
    bool triggered = false;  // not saved

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sh
