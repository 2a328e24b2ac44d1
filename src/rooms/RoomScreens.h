#pragma once
// The few screen pieces the room pieces drive, as they see them; ui/ implements them (JumpScare,
// ObjectAppear, PlayText). A room finds one with GetComponent on the object the level data names.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sh {

// The full-screen scare (a cabinet with a jack inside).
class ScareScreen {
public:
    virtual ~ScareScreen() = default;
    // `delay`: seconds of game time between the freeze and the scare; `onFinished` runs once it is over.
    virtual void Play(std::function<void()> onFinished, float delay) = 0;
};

// A marker that pops in where it is put (the usable-piece marker).
class PopIn {
public:
    virtual ~PopIn() = default;
    virtual void Appear(std::function<void()> appearedCallback = {}, float appearedCallbackDelay = 0) = 0;
    // Where the pop-in's slide ends (local position).
    virtual void ChangePos(Vector3 localPos) = 0;
};

// A hint typed over a piece (the locked wooden door's). A component, so level data can name it.
class HintText : public Component {
public:
    // Still typing.
    virtual bool playing() const = 0;
    virtual void SetText(std::string value) = 0;
    // Types the text after `delay` seconds and keeps it `lifeTime` seconds.
    virtual void ForcePlay(float delay, float lifeTime) = 0;
    virtual void _Disable(float delay) = 0;
};

}  // namespace sh
