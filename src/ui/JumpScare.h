#pragma once
// The jump scare: freezes the player's controls, throws a skeleton-animated monster at the screen with a
// shriek and a long vibration, and hands control back when the animation is over.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "rooms/RoomScreens.h"

namespace sh {

class SkeletonGraphic;
class GameObject;

class JumpScare : public Component, public ScareScreen {
public:
    // Level data.
    std::string animName = "scare";
    Ref<SkeletonGraphic> scareSkeleton;
    Ref<GameObject> blocUIObj;  // blocks every touch while shown
    // Shown only while a scare runs; a child, so the component's own object stays active for the sequence.
    Ref<GameObject> effectRoot;

    std::function<void()> onFinished;
    bool playing() const { return running; }

    // `delay`: seconds of game time between the freeze and the scare.
    void Play(std::function<void()> onFinished, float delay) override;

private:
    Task play(float delay);
    void Finish();
    bool running = false;
    bool scareDone = false;
};

}  // namespace sh
