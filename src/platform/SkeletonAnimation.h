#pragma once
// A rig posed and animated on a game object: loads its rig through the engine's cache, plays track 0 with
// the component's clock, and hands its slots to the renderer as world sprites in slot order.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/AnimationState.h"
#include "platform/Component.h"
#include "platform/RenderList.h"
#include "platform/Skeleton.h"
#include "platform/Tween.h"

namespace sh {

class Renderer;
struct SpriteFrame;

// What the world and UI skeleton components share: the rig, its pose, track 0, the clock and the tint.
class SkeletonComponentBase : public Component, public Fadable {
public:
    SkeletonComponentBase() = default;
    // `rig`: the name under data/rigs; `animation` (optional) starts at wake-up.
    explicit SkeletonComponentBase(std::string rig, std::string animation = {}, bool loop = true)
        : rigName(std::move(rig)), startingAnimation(std::move(animation)), startingLoop(loop) {}

    // Level data, read at wake-up.
    std::string rigName;
    std::string initialSkin;
    std::string startingAnimation;
    bool startingLoop = true;

    // Multiplies every entry's clock; 0 freezes the pose.
    float timeScale = 1;
    // True: real seconds, so the animation goes on while the game is paused.
    bool unscaledTime = false;
    // Tints every slot; its alpha is what fades drive.
    Color color;

    // Uses `data` instead of the named rig (tools, tests). Null leaves an empty rig that draws nothing.
    void Initialize(std::shared_ptr<const SkeletonData> data);
    // Switches to another rig by name (fields set after AddComponent have missed the wake-up); false when it
    // does not load.
    bool Load(std::string rig);
    // False when the rig failed to load (an empty rig stands in, so every call stays safe).
    bool valid() const { return loaded; }

    Skeleton& skeleton() { return *pose; }
    AnimationState& state() { return *track; }
    // Track 0; an unknown name logs and keeps the current animation.
    std::shared_ptr<TrackEntry> SetAnimation(std::string_view animationName, bool loop);
    // False (and a log line) for an unknown skin.
    bool SetSkin(std::string_view skinName);
    // Mirrors the skeleton: true faces left (scaleX -1).
    void SetFlipX(bool flip);
    bool flipX() const { return pose->scaleX < 0; }

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Advances track 0 by `seconds` of the owner's clock (before timeScale) and re-poses; Update does this.
    void Advance(float seconds);
    // Applies the current animation to the pose and updates the bones' world transforms.
    void RefreshPose();

private:
    std::shared_ptr<const SkeletonData> EmptyRig() const;

    std::unique_ptr<Skeleton> pose;
    std::unique_ptr<AnimationState> track;
    bool loaded = false;
};

class SkeletonAnimation : public SkeletonComponentBase, public WorldDrawable {
public:
    using SkeletonComponentBase::SkeletonComponentBase;

    int sortingLayer = 0;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // False: full brightness regardless of the lights.
    bool lit = true;

    // The visible slots in world space, back to front (what Draw hands to the renderer).
    std::vector<SkeletonDrawItem> WorldDrawItems();

    void OnEnable() override;
    void OnDisable() override;
    void Draw(RenderList& list) override;

private:
    const SpriteFrame* FrameOf(const SkeletonDrawItem& item);

    Renderer* renderer = nullptr;
    // Attachment -> atlas frame index, checked by name on use so that a reloaded atlas cannot mislead it.
    std::unordered_map<const AttachmentData*, int> frameIndex;
    std::vector<SkeletonDrawItem> scratch;
};

}  // namespace sh
