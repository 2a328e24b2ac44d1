/*
 * Turns a rig's JSON text into a SkeletonData and samples its animations onto a live Skeleton.
 * ParseSkeletonData reads bones, slots, skins and animations in that order, because later sections
 * look up names from earlier ones and store them as indices. One RigReader goes through all the
 * readers and gathers errors in a shared list; a bad value gets a fallback and reading goes on,
 * but the rig is returned only if the list stays empty. AnimationData::Apply relies on this and
 * uses the stored indices unchecked. CheckRigFolder runs the same loader over a folder for a
 * report.
 */
#include "platform/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Skeleton.h"

namespace sh {

using nlohmann::json;

// Null for a slot outside this skin's list as well as for an unknown name, so a skin that has no
// slot entries can be asked about any slot.
const AttachmentData* SkinData::Find(int slot, std::string_view attachment) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    const auto& map = slots[slot];
    auto it = map.find(std::string(attachment));
    return it == map.end() ? nullptr : &it->second;
}

// Returns the stored index, which ReadBones sets to the bone's position in the list. While a rig
// is being read this sees only the bones added so far, and ReadBones depends on that to check
// parent order.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (const auto& b : bones)
        if (b.name == boneName) return b.index;
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (const auto& s : slots)
        if (s.name == slotName) return s.index;
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s.name == skinName) return &s;
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

namespace {

// Index of the last key at or before `time`, or -1 when time is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1, 1 and 2 and time 1, the first later key is at
    // position 3, so the result is 2: of keys sharing a time, the last one wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Blend factor from key i towards key i + 1 at `time`; 0 when stepped or past the last key.
template <class Key>
float Blend(const std::vector<Key>& keys, int i, float time) {
    // The last key has nothing to blend towards, so it holds its value. Callers treat 0 as "use
    // key i alone" and then never touch key i + 1.
    if (i < 0 || i + 1 >= static_cast<int>(keys.size())) return 0.f;
    if (keys[i].curve == CurveType::Stepped) return 0.f;
    float span = keys[i + 1].time - keys[i].time;
    // Keys at 1 and 3 sampled at 1.5 give 0.5 / 2 = 0.25. The guard keeps two keys at the same
    // time from causing a division by zero.
    return span <= 0 ? 1.f : Mathf::Clamp01((time - keys[i].time) / span);
}

Vector2 SampleBone(const std::vector<BoneKey>& keys, float time) {
    int i = KeyAt(keys, time);
    // Before the first key the first key's value holds. The list must not be empty, which
    // ReadAnimation ensures by dropping timelines without keys.
    if (i < 0) return {keys.front().x, keys.front().y};
    float t = Blend(keys, i, time);
    if (t <= 0) return {keys[i].x, keys[i].y};
    const BoneKey& a = keys[i];
    const BoneKey& b = keys[i + 1];
    return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t)};
}

}  // namespace

// Writes only the channels that have a timeline; everything else in the pose keeps the value it
// had. Bone keys are relative to the setup pose: a setup rotation of 30 with a key of 15 gives 45,
// and a setup scaleX of 2 with a key of 0.5 gives 1. Starting from setup rather than from the
// current pose means applying the same time twice gives the same result.
void AnimationData::Apply(Skeleton& skeleton, float time) const {
    // There is no looping here: a time past the end holds the pose at the duration, so a caller
    // that loops must wrap the time first.
    time = Mathf::Clamp(time, 0.f, duration);
    for (const auto& tl : bones) {
        Bone& bone = skeleton.bones()[tl.bone];
        const BoneData& setup = *bone.data;
        Vector2 v = SampleBone(tl.keys, time);
        switch (tl.kind) {
            case BoneTimeline::Kind::Rotate:
                bone.rotation = setup.rotation + v.x;
                break;
            case BoneTimeline::Kind::Translate:
                bone.x = setup.x + v.x;
                bone.y = setup.y + v.y;
                break;
            case BoneTimeline::Kind::Scale:
                bone.scaleX = setup.scaleX * v.x;
                bone.scaleY = setup.scaleY * v.y;
                break;
        }
    }
    for (const auto& tl : slots) {
        Slot& slot = skeleton.slots()[tl.slot];
        if (!tl.attachment.empty()) {
            int i = KeyAt(tl.attachment, time);
            // Attachments switch at their key and never blend. Before the first key, i is -1 and
            // the first key's attachment is used; an empty name there hides the slot.
            slot.attachment = tl.attachment[std::max(i, 0)].attachment;
        }
        if (!tl.color.empty()) {
            int i = KeyAt(tl.color, time);
            if (i < 0) {
                slot.color = tl.color.front().color;
            } else {
                float t = Blend(tl.color, i, time);
                // Slot colours replace the current colour, unlike bone keys, which build on the
                // setup pose. Key i + 1 is read only when t is above 0, which Blend returns only
                // if that key exists.
                slot.color =
                    t <= 0 ? tl.color[i].color : Color::Lerp(tl.color[i].color, tl.color[i + 1].color, t);
            }
        }
    }
}

namespace {

// Walks the document, collecting every error with its path.
class RigReader {
public:
    // Errors go straight into the caller's list, held by reference, so that list must outlive the
    // reader.
    RigReader(std::string fileName, DataErrors& errorList) : file(std::move(fileName)), errors(errorList) {}

    void Error(const std::string& path, const std::string& what) { errors.push_back({file, path, what}); }

    bool IsObject(const json& j, const std::string& path) {
        if (j.is_object()) return true;
        Error(path, "must be an object");
        return false;
    }
    bool IsArray(const json& j, const std::string& path) {
        if (j.is_array()) return true;
        Error(path, "must be a list");
        return false;
    }

    // An unknown key is an error rather than being ignored, so a misspelt optional field rejects
    // the rig instead of quietly taking its default.
    void Keys(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Error(Join(path, it.key()), "unknown key");
    }

    // At the top level the path is empty and the key stands alone, giving "bones" rather than
    // ".bones".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // An absent optional key gives the fallback silently. A wrong type or an out-of-range number
    // gives the fallback plus an error, so the caller can read on and report further problems in
    // the same pass. A null is a wrong type here, whereas String takes it as absent.
    float Number(const json& j, const std::string& path, const char* key, float fallback,
                 bool required = false) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Error(Join(path, key), "missing");
            return fallback;
        }
        if (!it->is_number()) {
            Error(Join(path, key), "must be a number");
            return fallback;
        }
        // The range is checked on the double, before the value is narrowed to float.
        if (!InDataRange(it->get<double>())) {
            Error(Join(path, key), std::string("must be a finite number ") + kDataRangeText);
            return fallback;
        }
        return it->get<float>();
    }

    std::string String(const json& j, const std::string& path, const char* key, bool required = false) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
            if (required) Error(Join(path, key), "missing");
            return {};
        }
        if (!it->is_string()) {
            Error(Join(path, key), "must be a string");
            return {};
        }
        std::string s = it->get<std::string>();
        // For an optional string, absent, null and "" all come back as the same empty string; only
        // a required one reports the difference.
        if (required && s.empty()) Error(Join(path, key), "must not be empty");
        return s;
    }

    Color ColorValue(const json& j, const std::string& path, const char* key, Color fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        std::string p = Join(path, key);
        if (!it->is_string()) {
            Error(p, "must be a colour string \"rrggbb\" or \"rrggbbaa\"");
            return fallback;
        }
        std::string s = it->get<std::string>();
        bool hex = (s.size() == 6 || s.size() == 8) && std::all_of(s.begin(), s.end(), [](char c) {
                       // isxdigit is undefined for negative values, which a plain char can hold
                       // for non-ASCII bytes, hence the cast.
                       return std::isxdigit(static_cast<unsigned char>(c));
                   });
        if (!hex) {
            Error(p, "'" + s + "' is not a colour \"rrggbb\" or \"rrggbbaa\"");
            return fallback;
        }
        // Each channel is two hex digits: in "ff8000", channel(1) reads "80", which is 128 / 255,
        // about 0.5. The check above guarantees that stoi gets valid digits and does not throw.
        // Six digits leave alpha at 1.
        auto channel = [&](int i) { return std::stoi(s.substr(i * 2, 2), nullptr, 16) / 255.f; };
        return {channel(0), channel(1), channel(2), s.size() == 8 ? channel(3) : 1.f};
    }

    // An absent curve means linear. An unknown name is reported and also read as linear so that
    // the remaining keys are still checked.
    CurveType Curve(const json& j, const std::string& path) {
        std::string c = String(j, path, "curve");
        if (c.empty() || c == "linear") return CurveType::Linear;
        if (c == "stepped") return CurveType::Stepped;
        Error(Join(path, "curve"), "'" + c + "' is not \"linear\" or \"stepped\"");
        return CurveType::Linear;
    }

    std::string file;
    DataErrors& errors;
};

void ReadBones(RigReader& r, const json& doc, SkeletonData& data) {
    auto it = doc.find("bones");
    if (it == doc.end()) {
        r.Error("bones", "missing (a rig needs at least one bone)");
        return;
    }
    if (!r.IsArray(*it, "bones")) return;
    if (it->empty()) r.Error("bones", "must list at least one bone");
    // Every name first, so a parent listed too late gets its own message.
    std::vector<std::string> allNames;
    // An entry without a usable name still adds an empty string, which keeps positions in allNames
    // equal to positions in the JSON list; the search from i below depends on it.
    for (const auto& b : *it)
        allNames.push_back(b.is_object() && b.contains("name") && b["name"].is_string()
                               ? b["name"].get<std::string>()
                               : std::string());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& b = (*it)[i];
        std::string path = RigReader::Index("bones", i);
        if (!r.IsObject(b, path)) continue;
        r.Keys(b, path, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
        BoneData bone;
        // Taken from the list being built rather than from i, because entries that are not objects
        // are skipped and would shift the two apart.
        bone.index = static_cast<int>(data.bones.size());
        bone.name = r.String(b, path, "name", true);
        if (!bone.name.empty() && data.FindBone(bone.name) >= 0)
            r.Error(path + ".name", "a bone named '" + bone.name + "' is already listed");
        std::string parent = r.String(b, path, "parent");
        if (!parent.empty()) {
            // Only bones already added can be found, so a valid parent has a smaller index than
            // its child. Skeleton::UpdateWorldTransform counts on parents coming first in the
            // list.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) {
                // The search starts at the bone itself, so a bone that names itself as parent gets
                // the "before its children" message rather than "no bone named".
                bool later = std::find(allNames.begin() + static_cast<long>(i), allNames.end(), parent) !=
                             allNames.end();
                r.Error(path + ".parent", later ? "bone '" + parent + "' must be listed before its children"
                                                : "no bone named '" + parent + "'");
            }
        }
        bone.x = r.Number(b, path, "x", 0);
        bone.y = r.Number(b, path, "y", 0);
        bone.rotation = r.Number(b, path, "rotation", 0);
        bone.scaleX = r.Number(b, path, "scaleX", 1);
        bone.scaleY = r.Number(b, path, "scaleY", 1);
        bone.length = r.Number(b, path, "length", 0);
        data.bones.push_back(std::move(bone));
    }
}

void ReadSlots(RigReader& r, const json& doc, SkeletonData& data) {
    auto it = doc.find("slots");
    if (it == doc.end() || !r.IsArray(*it, "slots")) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        std::string path = RigReader::Index("slots", i);
        if (!r.IsObject(s, path)) continue;
        r.Keys(s, path, {"name", "bone", "attachment", "color"});
        SlotData slot;
        slot.index = static_cast<int>(data.slots.size());
        slot.name = r.String(s, path, "name", true);
        if (!slot.name.empty() && data.FindSlot(slot.name) >= 0)
            r.Error(path + ".name", "a slot named '" + slot.name + "' is already listed");
        std::string bone = r.String(s, path, "bone", true);
        slot.bone = data.FindBone(bone);
        if (!bone.empty() && slot.bone < 0) r.Error(path + ".bone", "no bone named '" + bone + "'");
        // The error has already rejected the rig; this only keeps the -1 of a failed lookup out of
        // the slot's index.
        slot.bone = std::max(slot.bone, 0);
        slot.attachment = r.String(s, path, "attachment");
        slot.color = r.ColorValue(s, path, "color", Color::White());
        data.slots.push_back(std::move(slot));
    }
}

// The default skin is added first, even when the document has no skins, so it stays at the front
// of the list. Each skin's slot list is sized to the rig's slot count, which makes the slots[slot]
// access below valid for any slot FindSlot returns; the slots must therefore be read before this
// runs.
void ReadSkins(RigReader& r, const json& doc, SkeletonData& data) {
    SkinData defaults;
    defaults.name = "default";
    defaults.slots.resize(data.slots.size());
    data.skins.push_back(std::move(defaults));
    auto it = doc.find("skins");
    if (it == doc.end() || !r.IsObject(*it, "skins")) return;
    for (auto skinIt = it->begin(); skinIt != it->end(); ++skinIt) {
        std::string skinPath = "skins." + skinIt.key();
        if (!r.IsObject(*skinIt, skinPath)) continue;
        SkinData* skin = nullptr;
        if (skinIt.key() == "default") {
            skin = &data.skins.front();
        } else {
            data.skins.push_back({skinIt.key(), {}});
            // Taken after the push_back, which may move the whole list. The pointer is set afresh
            // for each skin because the next push_back can invalidate it.
            skin = &data.skins.back();
            skin->slots.resize(data.slots.size());
        }
        for (auto slotIt = skinIt->begin(); slotIt != skinIt->end(); ++slotIt) {
            std::string slotPath = skinPath + "." + slotIt.key();
            int slot = data.FindSlot(slotIt.key());
            if (slot < 0) {
                r.Error(slotPath, "no slot named '" + slotIt.key() + "'");
                continue;
            }
            if (!r.IsObject(*slotIt, slotPath)) continue;
            for (auto attIt = slotIt->begin(); attIt != slotIt->end(); ++attIt) {
                std::string path = slotPath + "." + attIt.key();
                if (!r.IsObject(*attIt, path)) continue;
                r.Keys(*attIt, path, {"sprite", "x", "y", "rotation", "scaleX", "scaleY"});
                AttachmentData a;
                a.name = attIt.key();
                a.sprite = r.String(*attIt, path, "sprite", true);
                a.x = r.Number(*attIt, path, "x", 0);
                a.y = r.Number(*attIt, path, "y", 0);
                a.rotation = r.Number(*attIt, path, "rotation", 0);
                a.scaleX = r.Number(*attIt, path, "scaleX", 1);
                a.scaleY = r.Number(*attIt, path, "scaleY", 1);
                // std::move is only a cast, so a.name is still intact when it is copied as the map
                // key; the contents move in the assignment that follows.
                skin->slots[slot][a.name] = std::move(a);
            }
        }
    }
}

// One skin is enough, because the current skin is chosen at run time and a name may exist in only
// some of them.
bool InSomeSkin(const SkeletonData& data, int slot, const std::string& attachment) {
    return std::any_of(data.skins.begin(), data.skins.end(),
                       [&](const SkinData& s) { return s.Find(slot, attachment) != nullptr; });
}

// Reads a list of keys, checking that times never go backwards; `read` fills one key from its object.
template <class Key, class Fn>
std::vector<Key> ReadKeys(RigReader& r, const json& list, const std::string& path, float& lastTime, Fn read) {
    std::vector<Key> keys;
    if (!r.IsArray(list, path)) return keys;
    if (list.empty()) r.Error(path, "must list at least one key");
    // Equal times are allowed and make an instant jump: with x = 0 and then x = 5 both at time 1,
    // the value heads for 0 until just before 1 and is 5 from 1 on.
    float previous = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string keyPath = RigReader::Index(path, i);
        if (!r.IsObject(list[i], keyPath)) continue;
        Key k;
        k.time = r.Number(list[i], keyPath, "time", 0, true);
        if (k.time < 0) r.Error(keyPath + ".time", "must not be negative");
        if (i > 0 && k.time < previous)
            r.Error(keyPath + ".time",
                    std::to_string(k.time) + " is before the previous key's " + std::to_string(previous));
        // Updated even after an error, so each key is compared with its direct neighbour: times 0,
        // 2, 1, 1.5 give one message, for the 1, and not a second for the 1.5.
        previous = k.time;
        // Shared by all the timelines of one animation, so it ends up as the latest time found
        // anywhere in it.
        lastTime = std::max(lastTime, k.time);
        read(list[i], keyPath, k);
        keys.push_back(std::move(k));
    }
    return keys;
}

// Needs the rig's bones, slots and skins already read, since names are resolved against them.
// Timelines and events raise lastTime as they are read, and the duration is settled last because
// it is checked against that value or taken from it.
void ReadAnimation(RigReader& r, const json& a, const std::string& path, AnimationData& anim,
                   const SkeletonData& data) {
    r.Keys(a, path, {"duration", "bones", "slots", "events"});
    float lastTime = 0;
    if (auto bonesIt = a.find("bones"); bonesIt != a.end() && r.IsObject(*bonesIt, path + ".bones")) {
        for (auto boneIt = bonesIt->begin(); boneIt != bonesIt->end(); ++boneIt) {
            std::string bonePath = path + ".bones." + boneIt.key();
            int bone = data.FindBone(boneIt.key());
            if (bone < 0) {
                r.Error(bonePath, "no bone named '" + boneIt.key() + "'");
                continue;
            }
            if (!r.IsObject(*boneIt, bonePath)) continue;
            r.Keys(*boneIt, bonePath, {"rotate", "translate", "scale"});
            struct KindName {
                const char* key;
                BoneTimeline::Kind kind;
                float fallback;
            };
            // The fallback is the value that leaves the setup pose unchanged: 0 where Apply adds,
            // 1 where it multiplies. A scale key with only "x": 2 therefore doubles the width and
            // keeps the setup height.
            for (KindName kn : {KindName{"rotate", BoneTimeline::Kind::Rotate, 0.f},
                                KindName{"translate", BoneTimeline::Kind::Translate, 0.f},
                                KindName{"scale", BoneTimeline::Kind::Scale, 1.f}}) {
                auto list = boneIt->find(kn.key);
                if (list == boneIt->end()) continue;
                BoneTimeline tl;
                tl.bone = bone;
                tl.kind = kn.kind;
                tl.keys = ReadKeys<BoneKey>(r, *list, bonePath + "." + kn.key, lastTime,
                                            [&](const json& k, const std::string& kp, BoneKey& key) {
                                                if (kn.kind == BoneTimeline::Kind::Rotate) {
                                                    r.Keys(k, kp, {"time", "value", "curve"});
                                                    // A rotation has a single value and travels in x,
                                                    // which is where Apply reads it; y plays no part.
                                                    key.x = r.Number(k, kp, "value", 0, true);
                                                } else {
                                                    r.Keys(k, kp, {"time", "x", "y", "curve"});
                                                    key.x = r.Number(k, kp, "x", kn.fallback);
                                                    key.y = r.Number(k, kp, "y", kn.fallback);
                                                }
                                                key.curve = r.Curve(k, kp);
                                            });
                // A list that yielded no keys is dropped, because SampleBone reads the first key
                // without checking.
                if (!tl.keys.empty()) anim.bones.push_back(std::move(tl));
            }
        }
    }
    if (auto slotsIt = a.find("slots"); slotsIt != a.end() && r.IsObject(*slotsIt, path + ".slots")) {
        for (auto slotIt = slotsIt->begin(); slotIt != slotsIt->end(); ++slotIt) {
            std::string slotPath = path + ".slots." + slotIt.key();
            int slot = data.FindSlot(slotIt.key());
            if (slot < 0) {
                r.Error(slotPath, "no slot named '" + slotIt.key() + "'");
                continue;
            }
            if (!r.IsObject(*slotIt, slotPath)) continue;
            r.Keys(*slotIt, slotPath, {"attachment", "color"});
            SlotTimeline tl;
            tl.slot = slot;
            if (auto list = slotIt->find("attachment"); list != slotIt->end())
                tl.attachment = ReadKeys<AttachmentKey>(
                    r, *list, slotPath + ".attachment", lastTime,
                    [&](const json& k, const std::string& kp, AttachmentKey& key) {
                        r.Keys(k, kp, {"time", "name"});
                        // An absent or null name is valid and stays empty, which hides the slot
                        // from this key on. Only a non-empty name has to exist in a skin.
                        key.attachment = r.String(k, kp, "name");
                        if (!key.attachment.empty() && !InSomeSkin(data, slot, key.attachment))
                            r.Error(kp + ".name", "attachment '" + key.attachment + "' of slot '" +
                                                      slotIt.key() + "' is in no skin");
                    });
            if (auto list = slotIt->find("color"); list != slotIt->end())
                tl.color = ReadKeys<ColorKey>(r, *list, slotPath + ".color", lastTime,
                                              [&](const json& k, const std::string& kp, ColorKey& key) {
                                                  r.Keys(k, kp, {"time", "color", "curve"});
                                                  // ColorValue returns its fallback silently when the
                                                  // key is absent, so a required colour needs its own
                                                  // check.
                                                  if (!k.contains("color")) r.Error(kp + ".color", "missing");
                                                  key.color = r.ColorValue(k, kp, "color", Color::White());
                                                  key.curve = r.Curve(k, kp);
                                              });
            // One of the two lists may be empty, and Apply tests each before using it.
            if (!tl.attachment.empty() || !tl.color.empty()) anim.slots.push_back(std::move(tl));
        }
    }
    if (auto eventsIt = a.find("events"); eventsIt != a.end() && r.IsArray(*eventsIt, path + ".events")) {
        for (std::size_t i = 0; i < eventsIt->size(); ++i) {
            const json& e = (*eventsIt)[i];
            std::string ep = RigReader::Index(path + ".events", i);
            if (!r.IsObject(e, ep)) continue;
            r.Keys(e, ep, {"time", "name", "int", "float", "string"});
            EventKey ev;
            ev.time = r.Number(e, ep, "time", 0, true);
            if (ev.time < 0) r.Error(ep + ".time", "must not be negative");
            ev.name = r.String(e, ep, "name", true);
            if (auto iv = e.find("int"); iv != e.end()) {
                // A value written as 2.0 is refused too, since the JSON library stores it as a
                // floating-point number.
                if (iv->is_number_integer())
                    ev.intValue = iv->get<int>();
                else
                    r.Error(ep + ".int", "must be a whole number");
            }
            ev.floatValue = r.Number(e, ep, "float", 0);
            ev.stringValue = r.String(e, ep, "string");
            lastTime = std::max(lastTime, ev.time);
            anim.events.push_back(std::move(ev));
        }
        // Events, unlike keys, may be listed in any order. The stable sort keeps events with the
        // same time in file order.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    }
    if (a.contains("duration")) {
        // Using lastTime as the fallback means a duration of the wrong type gives one error,
        // without a second about ending before the last key.
        anim.duration = r.Number(a, path, "duration", lastTime);
        if (anim.duration < 0) {
            r.Error(path + ".duration", "must not be negative");
        } else if (lastTime > anim.duration) {
            r.Error(path + ".duration", std::to_string(anim.duration) + " ends before the last key at " +
                                            std::to_string(lastTime));
        }
    } else {
        anim.duration = lastTime;
    }
}

}  // namespace

SkeletonDataLoad ParseSkeletonData(std::string_view text, const std::string& file) {
    SkeletonDataLoad result;
    RigReader r(file, result.errors);
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // also a number beyond a double ("1e999")
        std::string what = e.what();
        // The library's messages begin with a bracketed tag such as
        // "[json.exception.parse_error.101] "; only the text after it is kept.
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        r.Error("", "not valid JSON: " + what);
        return result;
    }
    if (!r.IsObject(doc, "")) return result;
    if (auto bad = CheckVersion(doc, file, SkeletonData::kFormatVersion)) {
        // Nothing else is read from a file whose layout is unknown.
        result.errors.push_back(*bad);
        return result;
    }
    r.Keys(doc, "", {"version", "bones", "slots", "skins", "animations"});

    auto data = std::make_shared<SkeletonData>();
    data->file = file;
    // The rig's name is the file name without folder or extension: "rigs/hero.json" becomes
    // "hero".
    data->name = std::filesystem::path(file).stem().string();
    ReadBones(r, doc, *data);
    ReadSlots(r, doc, *data);
    ReadSkins(r, doc, *data);
    // Setup attachments can be checked only now, because ReadSlots runs before any skin has been
    // read.
    for (const auto& slot : data->slots)
        if (!slot.attachment.empty() && !InSomeSkin(*data, slot.index, slot.attachment))
            r.Error(RigReader::Index("slots", slot.index) + ".attachment",
                    "attachment '" + slot.attachment + "' is in no skin");
    if (auto it = doc.find("animations"); it != doc.end() && r.IsObject(*it, "animations")) {
        for (auto a = it->begin(); a != it->end(); ++a) {
            std::string path = "animations." + a.key();
            if (!r.IsObject(*a, path)) continue;
            AnimationData anim;
            anim.name = a.key();
            ReadAnimation(r, *a, path, anim, *data);
            data->animations.push_back(std::move(anim));
        }
    }
    // A single error withholds the whole rig. This is what makes the fallbacks in the readers
    // acceptable: a rig patched up with them never reaches a caller.
    if (result.errors.empty()) result.value = std::move(data);
    return result;
}

SkeletonDataLoad LoadSkeletonData(const std::string& path) {
    std::string error;
    auto text = Files::ReadAll(path, &error);
    if (!text) {
        return CannotRead(path, error);
    }
    return ParseSkeletonData(*text, path);
}

// Loads each .json file directly inside the folder, without descending into subfolders. A rig that
// loads adds a summary line to the details and one that fails adds its errors, so a bad file does
// not stop the others from being checked.
RigFolderCheck CheckRigFolder(const std::string& folder) {
    RigFolderCheck check;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code forms report a failure through ec instead of throwing. A failure partway
    // through ends the loop, and the check below then returns that error without loading the files
    // found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        check.errors.push_back({folder, "", "the folder cannot be listed (" + ec.message() + ")"});
        return check;
    }
    // Directory order is unspecified, so sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        SkeletonDataLoad load = LoadSkeletonData(f.string());
        check.errors.insert(check.errors.end(), load.errors.begin(), load.errors.end());
        if (!load) continue;
        const SkeletonData& rig = **load;
        std::string line = f.string() + ": " + std::to_string(rig.bones.size()) + " bones, " +
                           std::to_string(rig.slots.size()) + " slots, " + std::to_string(rig.skins.size()) +
                           " skins, animations:";
        for (const auto& a : rig.animations) line += " " + a.name;
        check.details.push_back(std::move(line));
    }
    return check;
}

}  // namespace sh
