#pragma once
// One live pose of a rig: each bone's local values and world transform, each slot's attachment and colour,
// and the current skin. Many skeletons share one SkeletonData.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/SkeletonData.h"
#include "platform/Transform.h"

namespace sh {

struct Bone {
    const BoneData* data = nullptr;
    // Local pose, same units as BoneData.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Bone space to skeleton space (before the skeleton's own flip and the owner's transform).
    Affine2 world;
};

struct Slot {
    const SlotData* data = nullptr;
    std::string attachment;  // empty: nothing drawn
    Color color;
};

// What one slot draws this frame.
struct SkeletonDrawItem {
    int slot = 0;
    // Atlas frame name (owned by the rig data).
    std::string_view sprite;
    const AttachmentData* attachment = nullptr;
    // Sprite-local units (pivot at the origin, y up) to the space given to CollectDrawItems.
    Affine2 world;
    Color color;
};

class Skeleton {
public:
    // `data` must not be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *dataValue; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return dataValue; }
    std::vector<Bone>& bones() { return boneList; }
    const std::vector<Bone>& bones() const { return boneList; }
    std::vector<Slot>& slots() { return slotList; }
    const std::vector<Slot>& slots() const { return slotList; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Bones and slots back to the setup pose.
    void SetToSetupPose();
    // Recomputes every bone's world transform (parents come first in the list).
    void UpdateWorldTransform();

    // Attachments are looked up in the current skin first, then in the default skin. False (and no change)
    // when the rig has no such skin.
    bool SetSkin(std::string_view skinName);
    const SkinData& skin() const { return *skinValue; }
    const AttachmentData* GetAttachment(int slot) const;

    // Mirrors the whole pose: scaleX -1 faces the other way.
    float scaleX = 1, scaleY = 1;
    // Multiplies every slot's colour.
    Color color;

    // The visible slots in draw order (back to front). `root` maps skeleton space to the target space
    // (usually the owner's world transform); the pose must be up to date (UpdateWorldTransform).
    void CollectDrawItems(const Affine2& root, std::vector<SkeletonDrawItem>& out) const;
    std::vector<SkeletonDrawItem> DrawItems(const Affine2& root = {}) const;

private:
    std::shared_ptr<const SkeletonData> dataValue;
    const SkinData* skinValue = nullptr;
    std::vector<Bone> boneList;
    std::vector<Slot> slotList;
};

// Translation, then rotation (degrees counter-clockwise), then scale.
Affine2 MakeAffine(float x, float y, float rotationDegrees, float scaleX, float scaleY);

}  // namespace sh
