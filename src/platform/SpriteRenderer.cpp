/*
 * Sprites and masks add themselves to the renderer when enabled and leave when disabled. Drawing a
 * sprite resolves its frame through a cached lookup, then passes it on with the world matrix and
 * sort key.
 */
#include "platform/SpriteRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/SortingGroup.h"

namespace sh {

void SpriteRenderer::SetSprite(std::string name) {
    sprite = std::move(name);
    resolved = nullptr;
    resolvedValid = false;
}

const SpriteFrame* SpriteRenderer::frame() {
    if (!renderer) renderer = engine().GetSystem<Renderer>();
    if (!renderer) return nullptr;
    // A null result is cached too, so an unknown name is looked up once per atlas version rather
    // than every frame. A new version discards the old pointer.
    if (!resolvedValid || resolvedVersion != renderer->atlasVersion()) {
        resolved = renderer->FindSprite(sprite);
        resolvedValid = true;
        resolvedVersion = renderer->atlasVersion();
    }
    return resolved;
}

void SpriteRenderer::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddWorldDrawable(this);
}

void SpriteRenderer::OnDisable() {
    if (renderer) renderer->RemoveWorldDrawable(this);
}

void SpriteRenderer::Draw(RenderList& list) {
    if (!alive() || color.a <= 0.f) return;
    const SpriteFrame* f = frame();
    if (!f) return;
    const Transform& t = transform();
    list.Sprite(*f, t.LocalToWorld(), color, SortKeyFor(t, sortingLayer, sortingOrder), flipX, flipY,
                maskInteraction, lit);
}

void SpriteMask::WorldBounds(Vector2& min, Vector2& max) const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const Vector2 c = t.TransformPoint(offset);
    // The absolute value keeps min below max when the object is mirrored: size 2 at scale -3 gives
    // a half extent of 3.
    const Vector2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    min = c - half;
    max = c + half;
}

void SpriteMask::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddMask(this);
}

void SpriteMask::OnDisable() {
    if (renderer) renderer->RemoveMask(this);
}

}  // namespace sh
