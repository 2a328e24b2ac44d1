/*
 * Simulates particles in world space: emission appends them, Update ages and moves them and drops
 * the expired, and Draw turns each visible one into a sprite or a square. Awake seeds the random
 * stream that Emit draws from, while OnEnable and OnDisable add and remove the emitter as a
 * renderer drawable.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace sh {

float ParticleEmitter::Random01() {
    // xorshift32
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // 24 bits fit a float exactly, so the result stays below 1 and never rounds up to it.
    return (seed >> 8) * (1.f / 16777216.f);
}

void ParticleEmitter::Awake() {
    // Xorshift can never leave zero, so the range starts at 1.
    seed = static_cast<std::uint32_t>(engine().effectsRandom().Range(1, 0x7fffffff));
}

void ParticleEmitter::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddWorldDrawable(this);
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    if (renderer) renderer->RemoveWorldDrawable(this);
    playing = false;
    particles.clear();
}

void ParticleEmitter::Play() {
    playing = true;
    // Playing again restarts the duration and forgets the fraction of a particle still owed;
    // living particles stay.
    emitDebt = 0;
    elapsed = 0;
}

void ParticleEmitter::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

void ParticleEmitter::Emit(int count) {
    const Affine2 world = transform().LocalToWorld();
    const Vector2 origin{world.tx, world.ty};
    // The angle of the transformed x axis, so the emission direction turns with the object.
    const float baseAngle = std::atan2(world.b, world.a) + direction * Mathf::Deg2Rad;
    for (int n = 0; n < count && static_cast<int>(particles.size()) < maxParticles; ++n) {
        Particle p;
        const float angle = baseAngle + (Random01() - 0.5f) * spreadAngle * Mathf::Deg2Rad;
        const float speed = speedMin + (speedMax - speedMin) * Random01();
        p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // them at the centre.
        const float ra = Random01() * 2.f * Mathf::PI, rr = shapeRadius * std::sqrt(Random01());
        p.position = origin + Vector2{std::cos(ra), std::sin(ra)} * rr;
        // The floor keeps the division by lifetime in Draw defined.
        p.lifetime = std::max(1e-3f, lifetimeMin + (lifetimeMax - lifetimeMin) * Random01());
        particles.push_back(p);
    }
}

void ParticleEmitter::Update() {
    const float dt = time().deltaTime();
    if (playing && rate > 0) {
        // Carries fractions between frames: rate 10 and dt 0.25 owe 2.5, so two are emitted and
        // 0.5 waits. Particles refused by maxParticles are not owed again.
        emitDebt += rate * dt;
        const int n = static_cast<int>(emitDebt);
        emitDebt -= n;
        Emit(n);
        elapsed += dt;
        if (!loop && elapsed >= duration) playing = false;
    }
    // Held at 0 so that strong drag or a long frame stops a particle instead of reversing it.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (auto& p : particles) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Draw(RenderList& list) {
    if (!alive() || particles.empty()) return;
    if (renderer && frameVersion != renderer->atlasVersion()) {
        frame = renderer->FindSprite(sprite);
        frameVersion = renderer->atlasVersion();
    }
    const float z = transform().position().z;
    for (const auto& p : particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float size = startSize + (endSize - startSize) * t;
        const Color c = Color::Lerp(startColor, endColor, t);
        if (c.a <= 0 || size <= 0) continue;
        const SortKey key{sortingLayer, sortingOrder, z, p.position.y};
        if (frame) {
            // Scales by the frame's width: size 0.2 with a frame 0.5 wide gives 0.4, and the
            // height follows in proportion.
            const float s = size / std::max(frame->worldSize().x, 1e-4f);
            list.Sprite(*frame, Affine2{s, 0, 0, s, p.position.x, p.position.y}, c, key, false, false,
                        SpriteMaskInteraction::None, lit);
        } else {
            list.Rect(p.position, {size, size}, c, key, lit);
        }
    }
}

}  // namespace sh
