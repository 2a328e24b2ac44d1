#pragma once
// A headless engine with an offscreen display of a chosen size, the pointer event system and one canvas,
// plus shorthands for building UI elements and a handler that records what it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh::test {

inline EngineOptions HeadlessOptions(const std::string& folder) {
    EngineOptions o;
    o.headless = true;
    o.dataDir = folder;
    o.echoLog = false;
    return o;
}

struct UiWorld {
    // `draws`: a renderer draws every frame into the offscreen display, to be read back.
    explicit UiWorld(int width = 1920, int height = 1080, bool draws = false)
        : engine(HeadlessOptions(dir.path)),
          display(OffscreenDisplay(engine, width, height, draws)),
          events(engine.AddSystem<EventSystem>(engine)),
          renderer(engine.GetSystem<Renderer>()) {
        GameObject* root = engine.scene().CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }

    // An element with a RectTransform laid out as given.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject* o = engine.scene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
        o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, pivot, pos, size);
        return o;
    }
    // A centred image: `center` in canvas units from the lower-left corner of `parent` (or the canvas).
    Image* Box(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = Element(name, parent ? parent : &canvas->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f},
                                center, size);
        return o->AddComponent<Image>();
    }

    void Press(int id, Vector2 p) { Step(PointerKind::Down, id, p); }
    void MoveTo(int id, Vector2 p) { Step(PointerKind::Move, id, p); }
    void Release(int id, Vector2 p) { Step(PointerKind::Up, id, p); }
    void Step(PointerKind kind, int id, Vector2 p) {
        events.InjectPointer(kind, id, p);
        engine.Frame(1.f / 60);
    }

    static Display& OffscreenDisplay(Engine& engine, int width, int height, bool draws) {
        if (!draws)
            return engine.AddSystem<Display>(engine, DisplayOptions{true, false, width, height, "test"});
        AddOffscreenRenderer(engine, width, height);
        return *engine.GetSystem<Display>();
    }

    TempDir dir;
    Engine engine;
    Display& display;
    EventSystem& events;
    Renderer* renderer;  // only when the world draws
    Canvas* canvas = nullptr;
};

// Writes the pointer events it receives as words: down, up, click, begin, drag, end.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        events.push_back("begin");
        last = e;
    }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        last = e;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    std::string Joined() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    std::vector<std::string> events;
    PointerEventData last;
};

}  // namespace sh::test
