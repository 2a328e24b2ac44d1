/*
 * Gives room pieces default behaviour built on the virtual GetStatus, which returns null here, so
 * a piece that doesn't override it can't be used or hold items. AutoScale has to run first, as it
 * stores the room, the player and the depthRatio that weights the distance. Interact marks the
 * record, then hides the prompt through the virtual Notifi.
 */
#include "rooms/Furniture.h"

#include "core/GameRun.h"
#include "core/PlayerHands.h"
#include "platform/GameObject.h"
#include "rooms/Room.h"

namespace sh {

std::string FieldCodec<InteractSide>::Check(const nlohmann::json& j, const TypeRegistry&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return "expected [x, y], each -1, 0 or 1";
    for (const auto& v : j)
        if (v.get<int>() < -1 || v.get<int>() > 1) return "expected [x, y], each -1, 0 or 1";
    return {};
}

void Furniture::Awake() {
    visual_ = graphics;
    if (!visual_ && transform().childCount() > 0) visual_ = &transform().GetChild(0)->gameObject();
}

// Falls back in steps, so it also works before Awake has set visual_. The last step returns the
// piece's own transform, which callers compare against to learn that there is no separate visual.
Transform& Furniture::GraphicsTransform() const {
    if (GameObject* g = visual_.get()) return g->transform();
    if (GameObject* g = graphics.get()) return g->transform();
    if (transform().childCount() > 0) return *transform().GetChild(0);
    return transform();
}

void Furniture::Import(std::shared_ptr<FurniteStatus>) {}
std::shared_ptr<FurniteStatus> Furniture::GetStatus() const {
    return nullptr;
}

void Furniture::AutoScale(Room& r) {
    room = &r;
    playerRef = r.player();
    Transform& g = GraphicsTransform();
    depthRatio = r.GetSpaceRatio(g.position().y);
    // A piece without its own visual keeps its scale: scaling the piece itself would move its anchors.
    if (&g == &transform()) return;
    g.SetLocalScale(furnitureDef.ignoreAutoScale ? Vector3{1, 1, 1}
                                                 : Vector3{depthRatio, depthRatio, depthRatio});
}

void Furniture::PutItem(EPickable itemType) {
    if (auto s = GetStatus()) s->PutItem(itemType);
}

bool Furniture::CanInteract() const {
    auto s = GetStatus();
    return s && !s->interacted;
}

void Furniture::Notifi(bool) {}

void Furniture::Interact() {
    auto s = GetStatus();
    if (!s) return;
    s->interacted = true;
    Notifi(!s->interacted);
}

void Furniture::Uninteract() {
    if (auto s = GetStatus()) s->Uninteract();
}

void Furniture::OutOfRange() {
    Notifi(false);
}
void Furniture::Enable() {}
void Furniture::Disable() {}

bool Furniture::CanPutItem() const {
    if (furnitureDef.maxItemContain <= 0) return false;
    auto s = GetStatus();
    return s && static_cast<int>(s->items.size()) < furnitureDef.maxItemContain;
}

// With ratioY 1.8 and depthRatio 0.9 the vertical offset doubles, and a piece below the player
// then counts half as much again. An offset of (2, 0.5) gives about 2.24, within 2.4; (2, -0.5)
// becomes (2, -1.5), gives 2.5 and returns -1.
float Furniture::GetDistanceFromPlayer() const {
    PlayerHands* p = playerRef.get();
    if (!p) return -1;
    GameRun* gp = GameRun::instance(engine());
    const float ratioY = gp ? gp->def.ratioY : 1.8f;
    Vector2 d = NoticePoint() - p->position();
    d.y *= ratioY / depthRatio;
    if (d.y < 0) d.y *= 1.5f;
    float m = d.magnitude();
    return m > furnitureDef.noticeDistance ? -1.f : m;
}

Vector2 Furniture::NoticePoint() const {
    const Vector3 own = transform().position();
    return {own.x, own.y};
}

// Compares the visual with the player's position plus half its box. With interactSide.y at 1, a
// player at y 2 and a box height of 1, the visual must lie below 2.5. When both axes are set, both
// must hold.
bool Furniture::CheckSide(const PlayerHands& p) const {
    Vector3 g = GraphicsTransform().position();
    Vector2 pos = p.position();
    Vector2 h = p.boxSize();
    if (furnitureDef.interactSide.y > 0 && !(g.y < pos.y + h.y * 0.5f)) return false;
    if (furnitureDef.interactSide.y < 0 && !(g.y > pos.y + h.y * 0.5f)) return false;
    if (furnitureDef.interactSide.x > 0) return g.x < pos.x + h.x * 0.5f;
    if (furnitureDef.interactSide.x < 0) return g.x > pos.x + h.x * 0.5f;
    return true;
}

void Furniture::ItemPicked(EPickable itemType) {
    if (auto s = GetStatus()) s->ItemPicked(itemType);
}

}  // namespace sh
