#pragma once
// The two hops with which items and characters move from place to place, run as timed sequences of a
// long-lived host (the run's GamePlay) so they go on while the object's own room is inactive.
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Sequence.h"

namespace sh {

class Component;
class Transform;

class GameCore {
public:
    // Ballistic jump to the world point `pos`, lasting 1 / (2 speedRatio) seconds whatever the distance:
    // linear in x, a parabola in y that starts upward at v0Y (world units/s at speed ratio 0.5). With
    // detachParent the object leaves its parent first (keeping its world position) and ends with local
    // scale (±1, 1, 1). rotateSpeed spins it (degrees/s); with 0 it lands upright. onFinished may be empty.
    // The sequence ends quietly if the object is destroyed on the way. speedRatio must be above 0 (else the
    // object lands on the next frame, with a log line).
    static SequenceHandle JumpTo(Component& host, Transform& transform, Vector2 pos,
                                 std::function<void()> onFinished, float speedRatio, float v0Y,
                                 float rotateSpeed, bool detachParent);
    // Hop into `parent`, following it if it moves; on arrival the object becomes its child at local (0, 0,
    // 0), upright with local scale (±1, 1, 1). Lasts 1 / (2 speedRatio) seconds (0.25 s at 2).
    static SequenceHandle MoveTo(Component& host, Transform& transform, Transform& parent,
                                 std::function<void()> onFinished, float speedRatio);

    // The name without the suffix a clone gets: the text before the first "(" (all of it when none).
    static std::string RemoveCloneText(const std::string& origin);
};

}  // namespace sh
