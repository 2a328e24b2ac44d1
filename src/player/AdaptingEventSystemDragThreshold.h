#pragma once
// Scales the UI's drag threshold with the screen's density, so a finger travels the same physical distance
// before a drag starts on every phone: referencePixelDrag pixels at referenceDPI.
#include "platform/Component.h"

namespace sh {

class EventSystem;

class AdaptingEventSystemDragThreshold : public Component {
public:
    // The engine's EventSystem when left empty.
    EventSystem* eventSystem = nullptr;
    int referenceDPI = 100;
    float referencePixelDrag = 30;  // pixels at referenceDPI
    bool runOnCreation = true;

    // referencePixelDrag * dpi / referenceDPI, rounded to the nearest integer (halves to even).
    static int PixelDragFor(float dpi, int referenceDPI, float referencePixelDrag);
    // Sets the threshold for the screen's dpi; an unknown dpi (headless, no video) counts as referenceDPI.
    void UpdatePixelDrag();
    // The same for a given dpi.
    void UpdatePixelDrag(float screenDpi);

    void Awake() override;
};

}  // namespace sh
