#pragma once
// The immutable contents of one rig file (data/rigs/<name>.json): bones, slots, skins and animations. Loaded
// and validated once, then shared by every skeleton built from it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DataError.h"
#include "platform/Math.h"

namespace sh {

class Skeleton;

// How a key blends into the next one.
enum class CurveType { Linear, Stepped };

struct BoneData {
    std::string name;
    int index = 0;
    // Index of the parent bone (always lower than this bone's index), or -1 for a root.
    int parent = -1;
    // Setup pose relative to the parent: position in rig units, rotation in degrees counter-clockwise.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // For tools and debug drawing only.
    float length = 0;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    // Attachment shown in the setup pose; empty means none.
    std::string attachment;
    Color color;
};

// A sprite placed relative to its slot's bone.
struct AttachmentData {
    std::string name;
    // Atlas frame name.
    std::string sprite;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkinData {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::unordered_map<std::string, AttachmentData>> slots;
    const AttachmentData* Find(int slot, std::string_view attachment) const;
};

// Rotate keys use x only; translate keys are offsets added to the setup position; scale keys multiply the
// setup scale.
struct BoneKey {
    float time = 0;
    float x = 0, y = 0;
    CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<BoneKey> keys;  // time ascending, at least one
};

struct AttachmentKey {
    float time = 0;
    std::string attachment;  // empty hides the slot
};

struct ColorKey {
    float time = 0;
    Color color;
    CurveType curve = CurveType::Linear;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;  // always stepped
    std::vector<ColorKey> color;
};

// A named moment of an animation with an optional payload.
struct EventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    // Seconds; the time of the last key when the file gives none.
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  // time ascending

    // Poses `skeleton` (already in its setup pose) at `time` seconds, clamped to [0, duration].
    void Apply(Skeleton& skeleton, float time) const;
};

class SkeletonData {
public:
    static constexpr int kFormatVersion = 1;

    // The file it came from, for messages.
    std::string file;
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // draw order, back to front
    std::vector<SkinData> skins;  // "default" first
    std::vector<AnimationData> animations;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    const AnimationData* FindAnimation(std::string_view animationName) const;
    const SkinData* defaultSkin() const { return skins.empty() ? nullptr : &skins.front(); }
};

using SkeletonDataLoad = Loaded<std::shared_ptr<const SkeletonData>>;

// Parses and validates rig text; `file` names it in messages and gives the rig its name (the file's stem).
SkeletonDataLoad ParseSkeletonData(std::string_view text, const std::string& file);
SkeletonDataLoad LoadSkeletonData(const std::string& path);

struct RigFolderCheck {
    DataErrors errors;                 // every error of every file
    std::vector<std::string> details;  // one line per valid rig: its bones, slots, skins and animations
};
// Loads every *.json in `folder` (data/rigs), in name order, as start-up would.
RigFolderCheck CheckRigFolder(const std::string& folder);

}  // namespace sh
