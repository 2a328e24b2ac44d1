/*
 * Queues mouse, finger and focus events from the SDL hub and turns them into handler calls once
 * per PollInput. OnSdlEvent and InjectPointer both go through Enqueue, and Deliver later hands
 * each entry to Down, Move or Release. Down raycasts and fixes the objects that will receive the
 * rest of the press, and the pointers map holds that press until Release takes it out. Handlers
 * may call back into this class, so entries are looked up again after a handler has run.
 */
#include "platform/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Display.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/SdlEvents.h"

namespace sh {

namespace {
// Doubles as the id of a Cancel that ends the presses of all pointers and as FingerSlot's answer
// for an unknown finger. Finger slots count up from 0, so they do not collide with it.
constexpr int kAllPointers = INT_MIN;

// Starts at the object itself and climbs through its parents. A disabled handler does not stop the
// climb, so the event passes to the next ancestor with an enabled one.
template <class H>
GameObject* FindHandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Calls fn on every live handler of kind H on the object. The handlers are gathered first: a handler may
// add, remove or deactivate anything.
template <class H, class Fn>
void Send(const Ref<GameObject>& target, Fn fn) {
    // The target is read once, before any handler runs. Callers may therefore pass a reference
    // into the pointers map, even though a handler can erase that entry.
    GameObject* o = target.get();
    if (!o) return;
    std::vector<Ref<Component>> found;
    for (const auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) found.emplace_back(c.get());
    // Checked again just before the call, because an earlier handler in the same list may have
    // destroyed or disabled this one.
    for (auto& r : found)
        if (r && r->isActiveAndEnabled()) fn(*dynamic_cast<H*>(r.get()));
}
}  // namespace

EventSystem::EventSystem(Engine& eng) : engine(eng) {
    events = &SdlEvents::Of(engine);
    // The lambda holds a bare this, so the listener must be removed before the object goes away;
    // the destructor does that with the id kept here.
    listener = events->Add([this](const SDL_Event& e) { OnSdlEvent(e); });
}

EventSystem::~EventSystem() {
    if (events) events->Remove(listener);
}

void EventSystem::InjectPointer(PointerKind kind, int pointerId, Vector2 screenPos) {
    Enqueue({kind, pointerId, screenPos});
}

void EventSystem::Enqueue(const Queued& q) {
    // The hook runs before the event joins the queue and sees positions already in screen pixels.
    // A loss of focus reaches it as a Cancel with the all-pointers id and a zero position.
    if (onPointerQueued) onPointerQueued(q.kind, q.id, q.pos);
    queue.push_back(q);
}

void EventSystem::CancelAll() {
    // Ids are copied first because Release erases from the map, and the handlers it calls may end
    // other presses too. Each id is looked up again for the same reason.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers) ids.push_back(id);
    for (int id : ids) {
        auto it = pointers.find(id);
        if (it != pointers.end()) Release(id, it->second.data.position, false);
    }
}

void EventSystem::PollInput() {
    // Cleared here and set by Down, so the flag stays readable from this poll until the next one.
    pressedInPoll = false;
    // Events raised by handlers during delivery wait for the next frame.
    std::deque<Queued> now;
    now.swap(queue);
    for (const auto& q : now) Deliver(q);
}

void EventSystem::Deliver(const Queued& q) {
    switch (q.kind) {
        case PointerKind::Down:
            Down(q.id, q.pos);
            break;
        case PointerKind::Move:
            // Moves without a press are dropped: there is no hover handling.
            if (pointers.count(q.id)) Move(q.id, q.pos);
            break;
        case PointerKind::Up:
            Release(q.id, q.pos, true);
            break;
        case PointerKind::Cancel:
            // A cancelled press ends at its own last position, not at the one in the event, so
            // Release sees no movement and sends no further drag.
            if (q.id == kAllPointers)
                CancelAll();
            else if (auto it = pointers.find(q.id); it != pointers.end())
                Release(q.id, it->second.data.position, false);
            break;
    }
}

void EventSystem::AddCanvas(Canvas* c) {
    // Adding a canvas twice keeps its first place in the list, which decides ties in sortingOrder.
    // The pointers are not owned, so a canvas has to be removed before it is destroyed.
    if (std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
}

void EventSystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases, c);
}

std::vector<Canvas*> EventSystem::CanvasesInOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable to keep ties in the order of registration. With sortingOrder 0, 5, 0
    // for canvases added as first, second, third, the result is first, third, second.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
    auto ordered = CanvasesInOrder();
    // Walks the drawing order backwards, so the canvas drawn last is asked first and a hit there
    // hides the canvases below it.
    for (auto c = ordered.rbegin(); c != ordered.rend(); ++c) {
        Vector2 p = (*c)->ScreenToCanvas(screen);
        // Drawing order: the last graphic that contains the point is the topmost.
        Graphic* hit = nullptr;
        (*c)->Visit([&](Graphic& g, const RectFrame& f, const GroupState& groups) {
            if (!g.raycastTarget || !groups.blocksRaycasts) return;
            const Affine2& m = f.toCanvas;
            // A transform with no area, such as a scale of 0 on one axis, has a zero determinant
            // and cannot be inverted, so the graphic cannot be hit.
            if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return;
            // The point is brought into the graphic's own space, where its rect is axis-aligned,
            // so rotated and scaled graphics are tested exactly. Later hits overwrite earlier
            // ones.
            if (f.rect.Contains(m.Inverse().Apply(p))) hit = &g;
        });
        if (hit) return hit;
    }
    return nullptr;
}

void EventSystem::Down(int id, Vector2 pos) {
    // A press on a pointer that is still down means its release was lost: end the old press first.
    if (pointers.count(id)) Release(id, pointers[id].data.position, false);
    // Set before the raycast, so a press that lands on no graphic counts too. Such a press is
    // still stored, with empty targets.
    pressedInPoll = true;
    Graphic* hit = Raycast(pos);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    Pointer p;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = pos;
    // The four targets are searched separately, so they can be different objects. A press on a
    // button inside a draggable panel can give the button the click and the panel the drag.
    p.downObject = FindHandlerObject<IPointerDownHandler>(hitObject);
    p.upObject = FindHandlerObject<IPointerUpHandler>(hitObject);
    p.clickObject = FindHandlerObject<IPointerClickHandler>(hitObject);
    p.dragObject = FindHandlerObject<IDragHandler>(hitObject);
    PointerEventData e = p.data;
    e.pointerCurrentRaycast = hitObject;
    // Stored before the handlers run, so that IsPointerDown is already true inside OnPointerDown
    // and a handler can cancel this very press.
    pointers[id] = std::move(p);
    Send<IPointerDownHandler>(pointers[id].downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(int id, Vector2 pos) {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    Pointer& p = it->second;
    // The delta is measured from the last delivered position, not from the press, so the position
    // must be overwritten after it and not before.
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    bool moved = p.data.delta != Vector2{};
    if (!p.data.dragging && p.dragObject) {
        float t = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root. With the default threshold of 10, a press at (100, 100)
        // moved to (106, 108) gives 36 + 64 = 100, which meets 10 * 10 and starts the drag.
        if ((pos - p.data.pressPosition).sqrMagnitude() >= t * t) {
            p.data.dragging = true;
            PointerEventData e = p.data;
            Ref<GameObject> target = p.dragObject;
            Send<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            // OnBeginDrag may have ended the press, which would leave p dangling, so the entry is
            // found again and p is not used past this point.
            it = pointers.find(id);
            if (it == pointers.end()) return;
            // The move that starts a drag is also delivered as its first OnDrag.
            moved = true;
        }
    }
    if (it->second.data.dragging && moved) {
        PointerEventData e = it->second.data;
        Ref<GameObject> target = it->second.dragObject;
        Send<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

// Ends a press: up first, then either a click or the end of a drag. An id without a press is
// ignored, so a late Up after a cancel does nothing.
void EventSystem::Release(int id, Vector2 pos, bool allowClick) {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    // A release away from the last known position counts as a move first. A fast flick with no
    // move events between can thus still become a drag, which then rules out the click.
    if (pos != it->second.data.position) {
        Move(id, pos);
        it = pointers.find(id);
        if (it == pointers.end()) return;
    }
    Pointer p = std::move(it->second);
    // The entry leaves the map before any handler runs, so a handler that calls CancelAll or
    // presses the same id again cannot end this press twice.
    pointers.erase(it);
    Graphic* hit = Raycast(pos);
    PointerEventData e = p.data;
    e.delta = {};
    e.pointerCurrentRaycast = hit ? &hit->gameObject() : nullptr;
    Send<IPointerUpHandler>(p.upObject, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (allowClick && !p.data.dragging && p.clickObject) {
        // A click needs the release to lead to the same click object as the press, not to the same
        // graphic. Pressing a button's label and releasing on its icon still clicks.
        GameObject* under = FindHandlerObject<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr);
        if (under && under == p.clickObject.get())
            Send<IPointerClickHandler>(p.clickObject, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.data.dragging) Send<IEndDragHandler>(p.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

Vector2 EventSystem::screenSize() const {
    if (auto* d = engine.GetSystem<Display>(); d && d->pixelHeight() > 0)
        return {static_cast<float>(d->pixelWidth()), static_cast<float>(d->pixelHeight())};
    // A fixed size stands in when there is no display or its height is 0, so finger positions
    // still map to pixels.
    return {1920, 1080};
}

float EventSystem::screenDpi() const {
    auto* d = engine.GetSystem<Display>();
    if (!d || !d->sdlWindow()) return 0;
    int index = SDL_GetWindowDisplayIndex(d->sdlWindow());
    float ddpi = 0;
    if (index < 0 || SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

Vector2 EventSystem::MousePixels(int x, int y) const {
    // Mouse coordinates are in window points; on high-density screens the drawable has more pixels.
    Vector2 p{static_cast<float>(x), static_cast<float>(y)};
    auto* d = engine.GetSystem<Display>();
    if (!d || !d->sdlWindow()) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(d->sdlWindow(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return p;
    Vector2 px = screenSize();
    // A 960 by 540 window with a 1920 by 1080 drawable doubles both axes: a click at (100, 50)
    // becomes (200, 100).
    return {p.x * px.x / ww, p.y * px.y / wh};
}

int EventSystem::FingerSlot(long long touchId, long long fingerId, bool create) {
    for (const auto& [key, slot] : fingers)
        if (key.first == touchId && key.second == fingerId) return slot;
    // A finger whose press is not known, for example one still down when focus loss cleared the
    // list, gets no slot, and its events are dropped.
    if (!create) return kAllPointers;
    int slot = 0;
    // Finds the lowest free slot. With slots 0 and 2 in use, 0 is found taken, the loop steps to
    // 1, and 1 is returned.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (const auto& f : fingers) taken = taken || f.second == slot;
        if (!taken) break;
    }
    fingers.push_back({{touchId, fingerId}, slot});
    return slot;
}

void EventSystem::OnSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // Tracks the button as events arrive, while the pointers map changes only at the poll.
            // Motion right after a press is therefore queued although the press is not delivered
            // yet.
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            Enqueue({mouseDown ? PointerKind::Down : PointerKind::Up, kMousePointerId,
                     MousePixels(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
            Enqueue({PointerKind::Move, kMousePointerId, MousePixels(e.motion.x, e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot == kAllPointers) return;
            Vector2 px = screenSize();
            // SDL gives finger positions as fractions of the window, so 0.5 across a width of 1920
            // becomes 960.
            Vector2 pos{e.tfinger.x * px.x, e.tfinger.y * px.y};
            PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::Down
                               : e.type == SDL_FINGERUP ? PointerKind::Up
                                                        : PointerKind::Move;
            Enqueue({kind, slot, pos});
            // The slot is freed when the Up is queued, not when it is delivered. A new finger may
            // reuse it in the same frame, and the queue's order keeps the old Up ahead of the new
            // Down.
            if (kind == PointerKind::Up)
                std::erase_if(fingers, [&](const auto& f) { return f.second == slot; });
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // The matching releases may not arrive once focus is gone, so the input state is
                // forgotten here and the presses end through the queue, after the events already
                // waiting in it.
                fingers.clear();
                mouseDown = false;
                Enqueue({PointerKind::Cancel, kAllPointers, {}});
            }
            break;
        default:
            break;
    }
}

}  // namespace sh
