#pragma once
// Turns pointer input (mouse, fingers, or injected events) into UI pointer events: each press goes to the
// topmost raycast target under it (higher canvas sort order first, then later in the hierarchy), and
// from there to the nearest object up the hierarchy that handles the event. Events are queued as they
// arrive and delivered in the frame's input poll, so handlers run at a fixed point of the frame.
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/PointerEvents.h"
#include "platform/Ref.h"

union SDL_Event;

namespace sh {

class Graphic;
class Canvas;

enum class PointerKind { Down, Move, Up, Cancel };

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    // How far (pixels) a pressed pointer must move from where it went down before drags are delivered.
    int pixelDragThreshold = 10;

    // Queues one pointer event (screen pixels, origin top-left, y down); it is delivered in the next input
    // poll. Cancel ends a press without a click (the app lost focus).
    void InjectPointer(PointerKind kind, int pointerId, Vector2 screenPos);
    // Sees every pointer event as it is queued, from the mouse, fingers or injection (input recording).
    std::function<void(PointerKind kind, int pointerId, Vector2 screenPos)> onPointerQueued;
    // Releases every pressed pointer without clicks, ending drags (focus lost, input frozen).
    void CancelAll();

    void PollInput() override;

    // Canvases register while they are enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Enabled canvases in drawing order: ascending sortingOrder, ties in the order they were enabled.
    std::vector<Canvas*> CanvasesInOrder() const;

    // The topmost raycast target at a screen point, or null.
    Graphic* Raycast(Vector2 screen) const;
    // A pointer went down in this frame's input poll, over the UI or not.
    bool pressedThisFrame() const { return pressedInPoll; }
    bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }
    int pointersDown() const { return static_cast<int>(pointers.size()); }
    // Screen size used to turn finger coordinates into pixels.
    Vector2 screenSize() const;
    // Dots per inch of the screen the window is on (diagonal); 0 when unknown (headless, no video).
    float screenDpi() const;

private:
    struct Queued {
        PointerKind kind;
        int id;
        Vector2 pos;
    };
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> downObject, upObject, clickObject, dragObject;
    };

    // Mouse, finger and focus events from the SDL event hub, queued for the next poll.
    void OnSdlEvent(const SDL_Event& e);
    void Enqueue(const Queued& q);
    void Deliver(const Queued& q);
    void Down(int id, Vector2 pos);
    void Move(int id, Vector2 pos);
    void Release(int id, Vector2 pos, bool allowClick);
    int FingerSlot(long long touchId, long long fingerId, bool create);
    Vector2 MousePixels(int x, int y) const;

    Engine& engine;
    class SdlEvents* events = nullptr;
    ListenerId listener = 0;
    std::deque<Queued> queue;
    std::map<int, Pointer> pointers;
    std::vector<Canvas*> canvases;
    // SDL finger (touch device, finger) pairs to our small ids.
    std::vector<std::pair<std::pair<long long, long long>, int>> fingers;
    bool pressedInPoll = false;
    bool mouseDown = false;
};

}  // namespace sh
