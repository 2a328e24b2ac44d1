/*
 * Carries a rig through the frame on a game object: Update advances the track's clock, LateUpdate
 * applies the animation to the pose and recomputes the bones, and Draw turns the posed slots into
 * sprites. Initialize builds the pose and the track as a pair from the same rig data, with a
 * one-bone rig when there is none; Awake, Load and the setters all go through it. OnEnable
 * registers the component with the renderer and keeps the pointer that Draw and FrameOf use.
 */
#include "platform/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/Atlas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SkeletonDataCache.h"
#include "platform/SortingGroup.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sh {

std::shared_ptr<const SkeletonData> SkeletonComponentBase::EmptyRig() const {
    auto empty = std::make_shared<SkeletonData>();
    empty->file = rigName.empty() ? "(no rig)" : rigName;
    empty->name = rigName;
    empty->bones.push_back(BoneData{"root"});
    empty->skins.push_back(SkinData{"default", {}});
    return empty;
}

void SkeletonComponentBase::Initialize(std::shared_ptr<const SkeletonData> data) {
    loaded = data != nullptr;
    if (!data) data = EmptyRig();
    pose = std::make_unique<Skeleton>(data);
    track = std::make_unique<AnimationState>(data, &log());
    // Pose and track must both exist by here: SetSkin and SetAnimation call Initialize(nullptr)
    // when theirs is missing, which would put the empty rig in place.
    if (!initialSkin.empty()) SetSkin(initialSkin);
    if (!startingAnimation.empty()) SetAnimation(startingAnimation, startingLoop);
    RefreshPose();
}

void SkeletonComponentBase::Awake() {
    if (pose) return;  // initialised by hand before wake-up
    std::shared_ptr<const SkeletonData> data;
    if (rigName.empty())
        log().Error(gameObject().name + ": skeleton has no rig name");
    else
        data = SkeletonDataCache::Of(engine()).Get(rigName);
    Initialize(std::move(data));
}

bool SkeletonComponentBase::Load(std::string rig) {
    rigName = std::move(rig);
    Initialize(SkeletonDataCache::Of(engine()).Get(rigName));
    return loaded;
}

std::shared_ptr<TrackEntry> SkeletonComponentBase::SetAnimation(std::string_view animationName, bool loop) {
    if (!track) Initialize(nullptr);
    return track->SetAnimation(animationName, loop);
}

bool SkeletonComponentBase::SetSkin(std::string_view skinName) {
    if (!pose) Initialize(nullptr);
    if (pose->SetSkin(skinName)) return true;
    log().Warning(pose->data().file + ": no skin named '" + std::string(skinName) + "'");
    return false;
}

void SkeletonComponentBase::SetFlipX(bool flip) {
    if (!pose) Initialize(nullptr);
    // Starting from the magnitude keeps repeated calls from toggling: -2 with flip true gives 2,
    // then -2 again.
    float s = std::fabs(pose->scaleX);
    pose->scaleX = flip ? -s : s;
}

void SkeletonComponentBase::Advance(float seconds) {
    if (!track) return;
    // A negative timeScale counts as 0, so it can stop the clock but not run it backwards.
    track->Update(seconds * std::max(timeScale, 0.f));
}

void SkeletonComponentBase::RefreshPose() {
    if (!track) return;
    track->Apply(*pose);
    pose->UpdateWorldTransform();
}

void SkeletonComponentBase::Update() {
    Advance(unscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void SkeletonComponentBase::LateUpdate() {
    RefreshPose();
}

std::vector<SkeletonDrawItem> SkeletonAnimation::WorldDrawItems() {
    std::vector<SkeletonDrawItem> out;
    skeleton().color = color;
    skeleton().CollectDrawItems(transform().LocalToWorld(), out);
    return out;
}

void SkeletonAnimation::OnEnable() {
    renderer = engine().GetSystem<Renderer>();
    if (renderer) renderer->AddWorldDrawable(this);
}

void SkeletonAnimation::OnDisable() {
    if (renderer) renderer->RemoveWorldDrawable(this);
}

const SpriteFrame* SkeletonAnimation::FrameOf(const SkeletonDrawItem& item) {
    const auto& all = renderer->atlas().frames();
    auto it = frameIndex.find(item.attachment);
    // The remembered index is only a hint. It must still be in range and name the same sprite;
    // otherwise the frame is looked up by name and the entry rewritten. A failed lookup is not
    // remembered, so it is tried again on the next draw.
    if (it != frameIndex.end() && it->second < static_cast<int>(all.size()) &&
        all[it->second].name == item.sprite)
        return &all[it->second];
    const SpriteFrame* f = renderer->FindSprite(item.sprite);
    if (f) frameIndex[item.attachment] = f->index;
    return f;
}

void SkeletonAnimation::Draw(RenderList& list) {
    if (!alive() || !renderer || color.a <= 0) return;
    scratch.clear();
    skeleton().color = color;
    skeleton().CollectDrawItems(transform().LocalToWorld(), scratch);
    const SortKey key = SortKeyFor(transform(), sortingLayer, sortingOrder);
    for (const auto& item : scratch)
        if (const SpriteFrame* f = FrameOf(item))
            list.Sprite(*f, item.world, item.color, key, false, false, maskInteraction, lit);
}

}  // namespace sh
