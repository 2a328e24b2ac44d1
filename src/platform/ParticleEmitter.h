#pragma once
// A small particle system: bursts or a steady flow of particles that fly, slow down, fall and fade
// (step marks, shards, dust in a beam). Particles live in world space once emitted.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderList.h"

namespace sh {

struct SpriteFrame;
class Renderer;

class ParticleEmitter : public Component, public WorldDrawable {
public:
    // Atlas frame for each particle; empty draws filled squares.
    std::string sprite;
    // Emission: `rate` particles per second while playing (0: bursts only).
    float rate = 0;
    // Looping emitters flow until stopped; others flow for `duration` seconds after Play.
    bool loop = true;
    float duration = 1;
    // Playing starts at OnEnable when set.
    bool playOnAwake = true;
    // Seconds a particle lives: a random value in [lifetimeMin, lifetimeMax].
    float lifetimeMin = 1, lifetimeMax = 1;
    // Start speed in world units per second, in a random direction within `spreadAngle` degrees of the
    // object's x axis turned by `direction` degrees (360: all around).
    float speedMin = 0.5f, speedMax = 1;
    float direction = 90;
    float spreadAngle = 360;
    // World units per second squared, downward; and the fraction of speed lost per second.
    float gravity = 0;
    float drag = 0;
    // Size in world units at birth and death; colour at birth and death (linear blend over life).
    float startSize = 0.1f, endSize = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    // Emitted particles start within this radius of the object, world units.
    float shapeRadius = 0;
    int maxParticles = 200;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool lit = true;

    void Play();
    // Stops emitting; with clear, removes the living particles too.
    void Stop(bool clear = false);
    void Emit(int count);
    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(particles.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(RenderList& list) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1;
    };
    std::vector<Particle> particles;
    float emitDebt = 0, elapsed = 0;
    bool playing = false;
    Renderer* renderer = nullptr;
    const SpriteFrame* frame = nullptr;
    int frameVersion = -1;
    // Own random stream (seeded from the engine's at Awake), so visual effects do not shift the game's draws.
    std::uint32_t seed = 1;
    float Random01();

public:
    void Awake() override;
};

}  // namespace sh
