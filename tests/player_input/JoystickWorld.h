#pragma once
// A 1920 x 1080 screen (one canvas unit per pixel) with the joystick's touch area covering the left half,
// its base and knob anchored at the area's centre, and the input manager recording its events.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/InputDevices.h"
#include "platform/SdlEvents.h"
#include "platform_ui/UiWorld.h"
#include "player/InputManager.h"
#include "player/VJoystick.h"

namespace sh::test {

struct JoystickWorld : UiWorld {
    explicit JoystickWorld(bool withDevices = false) {
        if (withDevices) input = &engine.AddSystem<InputDevices>(engine);
        events.pixelDragThreshold = 0;
        area = Element("TouchArea", &canvas->gameObject(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
        area->AddComponent<Image>()->color = Color::Clear();
        area->AddComponent<CanvasGroup>();
        base = Element("Circle", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {240, 240})
                   ->GetComponent<RectTransform>();
        knob = Element("Pointer", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {90, 90})
                   ->GetComponent<RectTransform>();
        joystick = area->AddComponent<VJoystick>();
        joystick->circle = base;
        joystick->pointer = knob;
        joystick->canvasGroup = area->GetComponent<CanvasGroup>();
        GameObject* player = engine.scene().CreateGameObject("Input");
        manager = player->AddComponent<InputManager>();
        manager->joystick = joystick;
        manager->OnLook.Add([this](Vector2 d) { Note("look", d); });
        manager->OnMove.Add([this](Vector2 d) { Note("move", d); });
        manager->OnStop.Add([this] { Note("stop", {}); });
    }

    void Note(const std::string& what, Vector2 d) {
        raised.push_back(what);
        lastDirection = d;
    }
    // The events raised in the last frame.
    std::vector<std::string> LastFrame() {
        std::vector<std::string> out;
        out.swap(raised);
        return out;
    }
    // Canvas point to screen point (y flips).
    static Vector2 Screen(Vector2 canvasPoint) { return {canvasPoint.x, 1080 - canvasPoint.y}; }
    // The touch area's centre is canvas (480, 540); `local` is relative to it.
    static Vector2 AreaPoint(Vector2 local) { return Screen({480 + local.x, 540 + local.y}); }

    void Down(Vector2 local, int id = 0) { Press(id, AreaPoint(local)); }
    void Drag(Vector2 local, int id = 0) { MoveTo(id, AreaPoint(local)); }
    void Up(Vector2 local, int id = 0) { Release(id, AreaPoint(local)); }
    void Send(const SDL_Event& e) { SdlEvents::Of(engine).Dispatch(e); }

    InputDevices* input = nullptr;
    GameObject* area = nullptr;
    RectTransform *base = nullptr, *knob = nullptr;
    VJoystick* joystick = nullptr;
    InputManager* manager = nullptr;
    std::vector<std::string> raised;
    Vector2 lastDirection;
};

}  // namespace sh::test
