/*
 * Checks JSON values from level data and turns them into field values, object references and event
 * actions. The Check functions return an empty string when the value fits and a message for the
 * level's author when it does not. The Read and Apply functions repeat none of those checks, so
 * they must run on data that has passed the matching one. Paths and names are looked up while
 * applying, through BuildContext, and one that leads nowhere gives an empty reference instead of
 * an error.
 */
#include "platform/FieldCodec.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PrefabLibrary.h"
#include "platform/TypeRegistry.h"

namespace sh {

// An empty path and "." both mean the root; other paths are searched from the root's transform.
// Null means no root or no such object.
GameObject* BuildContext::Resolve(const std::string& path) const {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Takes the first live component that the type accepts, in the object's own component order, so a
// second one of the same type cannot be reached by path.
Component* BuildContext::ResolveComponent(const std::string& path, const ComponentType& type) const {
    GameObject* o = Resolve(path);
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c->alive() && type.isInstance(*c)) return c.get();
    return nullptr;
}

void LevelEvent::Invoke() const {
    for (const auto& a : actions) {
        if (!a.object) continue;
        // ApplyEvent leaves action null for the object's own calls and for names it could not
        // find. The former are recognised by their text; the latter match nothing and are passed
        // over.
        if (!a.action) {
            // The object's own action.
            if (a.call == "GameObject.SetActive") a.object->SetActive(a.arg.get<bool>());
            continue;
        }
        if (!a.component) continue;
        a.action->call(*a.component, a.arg);
    }
}

namespace codec {

std::string CheckBool(const nlohmann::json& j) {
    return j.is_boolean() ? "" : "expected true or false";
}
std::string CheckInt(const nlohmann::json& j) {
    // A number written with a decimal point, such as 2.0, is stored as a float by the JSON library
    // and is refused here.
    if (!j.is_number_integer()) return "expected a whole number";
    // Unsigned values are compared unsigned. Read as signed, 18446744073709551615 would turn into
    // -1 and pass for a valid int.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::numeric_limits<int>::max()
                               : j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     j.get<std::int64_t>() > std::numeric_limits<int>::max())
        return "whole number out of range: " + j.dump();
    return {};
}
std::string CheckFloat(const nlohmann::json& j) {
    if (!j.is_number()) return "expected a number";
    // Tested as a double, before the value is narrowed to float.
    if (!InDataRange(j.get<double>()))
        return "number out of range: " + j.dump() + " (numbers go " + kDataRangeText + ")";
    return {};
}
std::string CheckString(const nlohmann::json& j) {
    return j.is_string() ? "" : "expected a string";
}

// Both bounds are inclusive. A wrong shape is reported with the expected length, while a number
// outside the data range keeps CheckFloat's own message.
std::string CheckVector(const nlohmann::json& j, int minSize, int maxSize) {
    std::string want = minSize == maxSize ? "a list of " + std::to_string(minSize) + " numbers"
                                          : "a list of " + std::to_string(minSize) + " to " +
                                                std::to_string(maxSize) + " numbers";
    if (!j.is_array() || static_cast<int>(j.size()) < minSize || static_cast<int>(j.size()) > maxSize)
        return "expected " + want;
    for (const auto& e : j) {
        if (!e.is_number()) return "expected " + want;
        if (std::string range = CheckFloat(e); !range.empty()) return range;
    }
    return {};
}

namespace {
// Reads two digits per channel, with alpha at 255 unless given. "#FF8000" yields 255, 128, 0, 255,
// which becomes 1, about 0.502, 0, 1. On failure out is left untouched.
bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        if (std::sscanf(s.substr(1 + i * 2, 2).c_str(), "%2x", &x) != 1) return false;
        // sscanf alone is too lenient: it skips spaces and takes a sign, so " 5" or "+5" would be
        // read as 5. Both characters must be hex digits.
        for (char c : s.substr(1 + i * 2, 2))
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v[i] = x;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}
}  // namespace

std::string CheckColor(const nlohmann::json& j) {
    if (j.is_string()) {
        Color c;
        return ParseHex(j.get<std::string>(), c) ? "" : "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    // Used as a yes or no test here; its message is dropped for one that also mentions the hex
    // form.
    if (CheckVector(j, 3, 4).empty()) {
        for (const auto& e : j)
            if (e.get<float>() < 0 || e.get<float>() > 1) return "colour channels go from 0 to 1";
        return {};
    }
    return "expected a colour: [r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB\"";
}

Color ReadColor(const nlohmann::json& j) {
    Color c;
    if (j.is_string()) {
        ParseHex(j.get<std::string>(), c);
        return c;
    }
    // Three channels mean an opaque colour.
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
}

std::string CheckEnum(const nlohmann::json& j, const TypeRegistry& reg, std::type_index e) {
    const auto* names = reg.EnumNames(e);
    // An enum without registered names cannot be written in level data at all, so the message
    // points at the registration and not at the value.
    if (!names) return "no names are registered for this kind of value";
    if (j.is_string()) {
        for (const auto& n : *names)
            if (n == j.get<std::string>()) return {};
        std::string all;
        for (const auto& n : *names) {
            if (!all.empty()) all += ", ";
            all += n;
        }
        return "unknown value \"" + j.get<std::string>() + "\" (one of " + all + ")";
    }
    return "expected one of the names (a string)";
}

// The position in the list of names becomes the enum's value, so names must be registered in the
// order of the values, starting at 0. The second name gives 1; an unknown one gives 0.
int ReadEnum(const nlohmann::json& j, const TypeRegistry& reg, std::type_index e) {
    const auto* names = reg.EnumNames(e);
    for (std::size_t i = 0; names && i < names->size(); ++i)
        if ((*names)[i] == j.get<std::string>()) return static_cast<int>(i);
    return 0;
}

// Looks at the shape alone: whether the path, type and action exist is not known here. Messages
// start with the place, as in "[2].target: expected a path".
std::string CheckEvent(const nlohmann::json& j) {
    if (!j.is_array()) return "expected a list of actions";
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& a = j[i];
        std::string at = "[";  // built in steps: GCC 12 misreads the one-line concatenation (-Wrestrict)
        at += std::to_string(i);
        at += "]";
        if (!a.is_object())
            return at + ": expected {\"target\": path, \"call\": \"Type.Action\", \"arg\": value}";
        // Unknown keys are refused so that a misspelt "arg" is reported and not silently ignored.
        for (auto& [k, v] : a.items()) {
            if (k != "target" && k != "call" && k != "arg") return at + "." + k + ": unknown key";
            (void)v;
        }
        if (!a.contains("target") || !a["target"].is_string()) return at + ".target: expected a path";
        if (!a.contains("call") || !a["call"].is_string() ||
            a["call"].get<std::string>().find('.') == std::string::npos)
            return at + ".call: expected \"Type.Action\"";
    }
    return {};
}

void ApplyEvent(LevelEvent& ev, const nlohmann::json& j, BuildContext& ctx) {
    // The data replaces whatever actions the event had before.
    ev.actions.clear();
    for (const auto& a : j) {
        LevelEventAction act;
        act.call = a["call"].get<std::string>();
        // The argument is optional; a missing one becomes a JSON null.
        act.arg = a.contains("arg") ? a["arg"] : nlohmann::json();
        GameObject* o = ctx.Resolve(a["target"].get<std::string>());
        act.object = o;
        // Splits at the first dot: "Door.Open" gives the type "Door" and the action "Open".
        // CheckEvent has made sure that there is a dot.
        std::string typeName = act.call.substr(0, act.call.find('.'));
        std::string actionName = act.call.substr(act.call.find('.') + 1);
        if (typeName != "GameObject" && ctx.types) {
            if (const ComponentType* t = ctx.types->Find(typeName)) {
                act.component = ctx.ResolveComponent(a["target"].get<std::string>(), *t);
                act.action = t->FindAction(actionName);
            }
        }
        // Added even when nothing was found, so the list keeps the length and order of the data;
        // Invoke steps over entries it cannot run.
        ev.actions.push_back(std::move(act));
    }
}

void ApplyPrefab(PrefabRef& ref, const nlohmann::json& j, BuildContext& ctx) {
    ref.name = j.get<std::string>();
    // The name is kept even when there is no library, so the digest, which uses the name, does not
    // depend on the lookup.
    ref.prefab = ctx.library ? ctx.library->Get(ref.name) : Prefab{};
}

}  // namespace codec
}  // namespace sh
