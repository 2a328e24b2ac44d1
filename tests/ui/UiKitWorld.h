#pragma once
// The UI test world plus a recorder that level-data events can call, noting the real time of each call.
#include <string>
#include <vector>

#include "platform/FieldCodec.h"
#include "platform/TypeRegistry.h"
#include "platform_ui/UiWorld.h"

namespace sh::test {

class Recorder : public Component {
public:
    std::vector<std::string> calls;
    std::vector<double> times;
    void Hit(const std::string& what) {
        calls.push_back(what);
        times.push_back(time().unscaledTime());
    }
};

// An event that records `what` on the recorder when invoked.
inline LevelEvent RecordingEvent(Recorder* r, const std::string& what) {
    static const ActionDesc kHit{"Hit", ArgKind::String, [](Component& c, const nlohmann::json& arg) {
                                     static_cast<Recorder&>(c).Hit(arg.get<std::string>());
                                 }};
    LevelEvent ev;
    ev.actions.push_back({&r->gameObject(), r, &kHit, what, "Recorder.Hit"});
    return ev;
}

// Runs frames of `dt` until `done` holds or `limit` seconds of real time have passed; returns the real time
// that passed.
template <class Fn>
double RunUntil(Engine& engine, Fn done, double limit = 5, float dt = 1.f / 60) {
    const double start = engine.time().unscaledTime();
    while (!done() && engine.time().unscaledTime() - start < limit) engine.Frame(dt);
    return engine.time().unscaledTime() - start;
}

}  // namespace sh::test
