/*
 * Poses a skeleton and turns it into a list of sprites to draw. Shared SkeletonData holds the
 * fixed setup, while boneList and slotList hold the changeable pose under the same indices. After
 * bones are changed, UpdateWorldTransform must run before CollectDrawItems, which reads the stored
 * world transforms.
 */
#include "platform/Skeleton.h"

#include <cmath>

namespace sh {

// Scales first, then rotates, then translates. The first pair is the turned x axis, the second the
// y axis: 90 degrees with scales 2 and 1 gives about {0, 2, -1, 0, x, y}.
Affine2 MakeAffine(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    float rad = rotationDegrees * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

// The data must not be null. Bones and slots point into it, and the shared pointer keeps it alive
// for them.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : dataValue(std::move(data)) {
    skinValue = dataValue->defaultSkin();
    boneList.resize(dataValue->bones.size());
    slotList.resize(dataValue->slots.size());
    for (std::size_t i = 0; i < boneList.size(); ++i) boneList[i].data = &dataValue->bones[i];
    for (std::size_t i = 0; i < slotList.size(); ++i) slotList[i].data = &dataValue->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = dataValue->FindBone(name);
    return i < 0 ? nullptr : &boneList[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = dataValue->FindSlot(name);
    return i < 0 ? nullptr : &slotList[i];
}

// Resets local values alone; world transforms stay as they were until UpdateWorldTransform.
void Skeleton::SetToSetupPose() {
    for (auto& b : boneList) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
    for (auto& s : slotList) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
    }
}

void Skeleton::UpdateWorldTransform() {
    // One pass is enough only if each parent precedes its children in the data. A parent at x 10
    // with a child at x 5, both unrotated and unscaled, puts the child at 15.
    for (auto& b : boneList) {
        Affine2 local = MakeAffine(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        b.world = b.data->parent >= 0 ? boneList[b.data->parent].world * local : local;
    }
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const SkinData* s = dataValue->FindSkin(skinName);
    // An unknown name leaves the current skin in place.
    if (!s) return false;
    skinValue = s;
    return true;
}

const AttachmentData* Skeleton::GetAttachment(int slot) const {
    const std::string& name = slotList[slot].attachment;
    if (name.empty()) return nullptr;
    // The current skin wins and the default skin fills its gaps. The slot index is not checked, so
    // it must be in range.
    if (const AttachmentData* a = skinValue->Find(slot, name)) return a;
    const SkinData* fallback = dataValue->defaultSkin();
    return fallback != skinValue ? fallback->Find(slot, name) : nullptr;
}

void Skeleton::CollectDrawItems(const Affine2& root, std::vector<SkeletonDrawItem>& out) const {
    // Applied above all bones, so a scaleX of -1 mirrors the whole figure.
    Affine2 flipped = root * MakeAffine(0, 0, 0, scaleX, scaleY);
    for (std::size_t i = 0; i < slotList.size(); ++i) {
        const AttachmentData* a = GetAttachment(static_cast<int>(i));
        if (!a) continue;
        const Slot& s = slotList[i];
        SkeletonDrawItem item;
        item.slot = static_cast<int>(i);
        item.sprite = a->sprite;
        item.attachment = a;
        // Read right to left: attachment to bone, bone to skeleton, then flip and root. Items come
        // out in slot order.
        item.world = flipped * boneList[s.data->bone].world *
                     MakeAffine(a->x, a->y, a->rotation, a->scaleX, a->scaleY);
        item.color = {s.color.r * color.r, s.color.g * color.g, s.color.b * color.b, s.color.a * color.a};
        // Slot and skeleton alpha multiply, so 0.5 and 0.5 give 0.25; a fully transparent item is
        // dropped.
        if (item.color.a <= 0) continue;
        out.push_back(item);
    }
}

std::vector<SkeletonDrawItem> Skeleton::DrawItems(const Affine2& root) const {
    std::vector<SkeletonDrawItem> out;
    CollectDrawItems(root, out);
    return out;
}

}  // namespace sh
