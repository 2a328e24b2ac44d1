/*
 * Loads object templates from JSON, checks them and builds object trees from them. AddTemplate
 * parses one file into a tree of NodeDefs and keeps it only if that added no error. Resolve
 * belongs after all files are loaded, because templates may name each other in any order; it looks
 * for nesting loops first and then checks references, events and overrides. Get wraps a stored
 * template in a Prefab whose build function first creates objects and components and then applies
 * the fields. Problems are collected as text in a list passed along by the caller, so one run can
 * report many of them.
 */
#include "platform/PrefabLibrary.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/FieldCodec.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace sh {

namespace {
constexpr int kFormatVersion = 1;
// CarriedTypes and NestsRefused add one for each template they step into and give up beyond this
// number, so depth 16 is still looked at and depth 17 is not.
constexpr int kMaxNesting = 16;

// Builds the dotted paths shown in error messages: "root" and "name" give "root.name", and an
// empty base gives the key alone.
std::string Key(const std::string& base, const std::string& k) {
    return base.empty() ? k : base + "." + k;
}

// The flag marks a scale, which may be a single number and has 1 as its missing z. So 2 gives (2,
// 2, 1) and [2, 3] gives (2, 3, 1), while [2, 3] read as a position gives (2, 3, 0). A value of
// the wrong form gives nullopt, and the caller words the error.
std::optional<Vector3> ReadVec(const nlohmann::json& j, bool allowScalar) {
    if (allowScalar && j.is_number()) {
        if (!codec::CheckFloat(j).empty()) return std::nullopt;
        float s = j.get<float>();
        return Vector3{s, s, 1};
    }
    // This check has to stay ahead of the indexing below, which relies on there being two or three
    // numbers.
    if (!codec::CheckVector(j, 2, 3).empty()) return std::nullopt;
    return Vector3{j[0].get<float>(), j[1].get<float>(),
                   j.size() > 2 ? j[2].get<float>() : (allowScalar ? 1.f : 0.f)};
}
}  // namespace

// One set of fields waiting to be applied to a component that already exists. The fields point
// into the stored template and are not copied. The context root is the object from which reference
// paths in these fields are followed, which differs between a nested template and the file that
// nests it.
struct PrefabLibrary::Pending {
    Component* component;
    const nlohmann::json* fields;
    const ComponentType* type;
    GameObject* contextRoot;
};

PrefabLibrary::PrefabLibrary(const TypeRegistry& t, Log& l) : types(t), log(l) {}
PrefabLibrary::~PrefabLibrary() = default;

namespace {
// Turns the JSON of one file into NodeDefs. It records an error and carries on where it can, so a
// definition may be incomplete when errors were added; AddTemplate then discards it.
struct Parser {
    const TypeRegistry& types;
    const std::function<int(const std::string&)>& layerByName;
    const std::string& file;
    std::vector<std::string>& errors;

    void Error(const std::string& path, const std::string& what) {
        errors.push_back(file + ": " + path + ": " + what);
    }

    // A component with an unusable type is dropped, since its fields could not be checked against
    // anything. One with bad fields is still added, because the recorded error already keeps the
    // template from being stored.
    void ParseComponent(const nlohmann::json& j, const std::string& path, NodeDef& node) {
        if (!j.is_object()) return Error(path, "expected {\"type\": name, fields...}");
        if (!j.contains("type") || !j["type"].is_string())
            return Error(Key(path, "type"), "missing the component type");
        std::string typeName = j["type"].get<std::string>();
        const ComponentType* t = types.Find(typeName);
        if (!t) return Error(Key(path, "type"), "unknown component type \"" + typeName + "\"");
        // A type without an add function cannot be created, so BuildShape would have nothing to
        // call for it.
        if (!t->add)
            return Error(Key(path, "type"),
                         "\"" + typeName + "\" cannot be placed on its own (it is a base type)");
        ComponentDef def;
        def.type = t;
        def.where = file + ": " + path;
        for (auto& [k, v] : j.items()) {
            if (k == "type") continue;
            CheckField(*t, k, v, Key(path, k));
            def.fields[k] = v;
        }
        node.components.push_back(std::move(def));
    }

    // Checks the form of one value against the field's own description, where an empty string from
    // check means it fits. Whether a named object or template exists is left to Resolve, as other
    // files may not be loaded yet.
    void CheckField(const ComponentType& t, const std::string& k, const nlohmann::json& v,
                    const std::string& path) {
        const FieldDesc* f = t.FindField(k);
        if (!f) return Error(path, "unknown field of " + t.name);
        std::string e = f->check(v, types);
        if (!e.empty()) Error(path, e);
    }

    // Reads one object and, through its children, the whole tree below it. The path grows on the
    // way down, giving places such as "root.children[0].components[1].type" in messages. Optional
    // settings that are absent stay unset, which BuildShape takes as "leave as it is", so a nested
    // template's own value survives unless this node writes one.
    void ParseNode(const nlohmann::json& j, const std::string& path, NodeDef& node, int depth) {
        node.where = file + ": " + path;
        if (!j.is_object()) return Error(path, "expected an object");
        // The root has depth 0, so 64 levels below it are accepted and the next one is refused.
        // This bounds the recursion here and in the later walks over children.
        if (depth > 64) return Error(path, "objects nested too deeply");
        for (auto& [k, v] : j.items()) {
            std::string at = Key(path, k);
            if (k == "name") {
                // FindNode splits reference paths at '/', so a name containing one could never be
                // matched.
                if (!v.is_string() || v.get<std::string>().empty())
                    Error(at, "expected a name");
                else if (v.get<std::string>().find('/') != std::string::npos)
                    Error(at, "a name may not contain '/'");
                else
                    node.name = v.get<std::string>();
            } else if (k == "position") {
                node.position = ReadVec(v, false);
                if (!node.position) Error(at, "expected [x, y] or [x, y, z]");
            } else if (k == "rotation") {
                if (!v.is_number())
                    Error(at, "expected degrees");
                else if (std::string range = codec::CheckFloat(v); !range.empty())
                    Error(at, range);
                else
                    node.rotation = v.get<float>();
            } else if (k == "scale") {
                node.scale = ReadVec(v, true);
                if (!node.scale) Error(at, "expected a number or [x, y]");
            } else if (k == "active") {
                if (!v.is_boolean())
                    Error(at, "expected true or false");
                else
                    node.active = v.get<bool>();
            } else if (k == "layer") {
                // Without a layer lookup only "Default" is accepted. With one, a negative result
                // means the name is not a layer.
                if (!v.is_string())
                    Error(at, "expected a layer name");
                else if ((layerByName ? layerByName(v.get<std::string>()) : (v == "Default" ? 0 : -1)) < 0)
                    Error(at, "unknown layer \"" + v.get<std::string>() + "\"");
                else
                    node.layer = v.get<std::string>();
            } else if (k == "prefab") {
                if (!v.is_string() || v.get<std::string>().empty())
                    Error(at, "expected a template name");
                else
                    node.prefab = v.get<std::string>();
            } else if (k == "set") {
                // After an error, continue goes on to the next key of this object, so the
                // remaining keys are still checked.
                if (!v.is_object()) {
                    Error(at, "expected {\"Type\": {field: value}}");
                    continue;
                }
                for (auto& [typeName, fields] : v.items()) {
                    const ComponentType* t = types.Find(typeName);
                    if (!t) {
                        Error(Key(at, typeName), "unknown component type");
                        continue;
                    }
                    if (!fields.is_object()) {
                        Error(Key(at, typeName), "expected {field: value}");
                        continue;
                    }
                    for (auto& [fk, fv] : fields.items()) CheckField(*t, fk, fv, Key(Key(at, typeName), fk));
                    node.overrides[typeName] = fields;
                }
            } else if (k == "components") {
                if (!v.is_array()) {
                    Error(at, "expected a list of components");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i)
                    ParseComponent(v[i], at + "[" + std::to_string(i) + "]", node);
            } else if (k == "children") {
                if (!v.is_array()) {
                    Error(at, "expected a list of objects");
                    continue;
                }
                // Sibling names have to differ because FindNode takes the first match: a path to
                // the second of two equal names would lead to the first.
                std::set<std::string> names;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    NodeDef child;
                    std::string cp = at + "[" + std::to_string(i) + "]";
                    ParseNode(v[i], cp, child, depth + 1);
                    // A child that nests a template may go unnamed; it then takes the name of that
                    // template's root, both in FindNode and when built.
                    if (child.name.empty() && child.prefab.empty()) Error(cp, "an object needs a name");
                    if (!child.name.empty() && !names.insert(child.name).second)
                        Error(Key(cp, "name"),
                              "two children named \"" + child.name + "\"; paths need unique names");
                    node.children.push_back(std::move(child));
                }
            } else if (k == "note") {
                // Authors' remarks.
            } else {
                Error(at, "unknown key");
            }
        }
        // Tested after the loop because "set" and "prefab" are separate keys, and either may be
        // met first.
        if (!node.overrides.empty() && node.prefab.empty())
            Error(Key(path, "set"), "\"set\" only applies to a nested template (\"prefab\")");
    }
};
}  // namespace

// Returns true only if the template was stored. The error list may already hold entries from other
// files, so success is judged by whether it grew during this call. A refused name is remembered,
// which lets Resolve pass over templates that nest it instead of reporting follow-up errors.
bool PrefabLibrary::AddTemplate(const std::string& name, const std::string& file, const std::string& text,
                                std::vector<std::string>& errors) {
    std::size_t before = errors.size();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also a number beyond a double ("1e999")
        errors.push_back(file + ": not valid JSON: " + e.what());
        refused.insert(name);
        return false;
    }
    if (!j.is_object()) {
        errors.push_back(file + ": expected an object with \"version\" and \"root\"");
        refused.insert(name);
        return false;
    }
    // The tests run in this order so that the version is read as an int only when it is present
    // and a whole number. A wrong version does not end the call: the rest of the file is still
    // parsed and its errors are listed too.
    if (!j.contains("version") || !j["version"].is_number_integer() ||
        j["version"].get<int>() != kFormatVersion)
        errors.push_back(file + ": version: expected " + std::to_string(kFormatVersion));
    for (auto& [k, v] : j.items())
        if (k != "version" && k != "root" && k != "note") errors.push_back(file + ": " + k + ": unknown key");
    if (!j.contains("root")) {
        errors.push_back(file + ": root: missing");
        refused.insert(name);
        return false;
    }
    auto def = std::make_unique<TemplateDef>();
    def->name = name;
    def->file = file;
    Parser p{types, layerByName, file, errors};
    p.ParseNode(j["root"], "root", def->root, 0);
    // An unnamed root takes the last part of the template name: "enemies/slime" gives "slime".
    // Without a slash, npos + 1 wraps to 0 and the whole name is used.
    if (def->root.name.empty()) def->root.name = name.substr(name.find_last_of('/') + 1);
    if (templates.count(name))
        errors.push_back(file + ": a template named \"" + name + "\" is already loaded");
    if (errors.size() != before) {
        refused.insert(name);
        return false;
    }
    templates[name] = std::move(def);
    return true;
}

// Loads each .json file below the folder under its relative path without the extension, with
// forward slashes on every platform: "ui/menu.json" becomes the template "ui/menu". A file that
// fails adds its errors and the others are still loaded.
void PrefabLibrary::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        errors.push_back(folder + ": the templates folder is missing");
        return;
    }
    std::vector<fs::path> files;
    // The non-throwing forms throughout: a symlink loop or an unreadable subfolder is reported, not thrown.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // A failed status query returns false, so it ends up in the second branch and is reported
        // there. Files with another extension leave fileEc clear and are passed over silently.
        if (it->is_regular_file(fileEc) && it->path().extension() == ".json")
            files.push_back(it->path());
        else if (fileEc)
            errors.push_back(it->path().string() + ": cannot read: " + fileEc.message());
    }
    if (ec) errors.push_back(folder + ": cannot list the templates: " + ec.message());
    // Directory order is unspecified, so sorting keeps the load order, and with it the order of
    // the messages, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string rel = f.lexically_relative(folder).replace_extension("").generic_string();
        std::string err;
        auto text = Files::ReadAll(f.string(), &err);
        if (!text) {
            errors.push_back(err);
            continue;
        }
        AddTemplate(rel, f.string(), *text, errors);
    }
}

// Gives null for an unknown name. The definition stays owned by the library, so the pointer must
// not be used after the library is gone.
const TemplateDef* PrefabLibrary::Find(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

std::vector<std::string> PrefabLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : templates) out.push_back(k);
    return out;
}

// The components an object will carry once built: its own and, for a nested template, the template's.
void PrefabLibrary::CarriedTypes(const NodeDef& node, std::vector<const ComponentType*>& out,
                                 int depth) const {
    if (depth > kMaxNesting) return;
    // Nested types come before the node's own, the same order in which BuildShape adds the
    // components.
    if (!node.prefab.empty())
        if (const TemplateDef* t = Find(node.prefab)) CarriedTypes(t->root, out, depth + 1);
    for (const auto& c : node.components) out.push_back(c.type);
}

// Tells whether a refused template is nested anywhere below this node, directly or through other
// templates. Children keep the same depth because they belong to the same file; only stepping into
// a template adds one.
bool PrefabLibrary::NestsRefused(const NodeDef& node, int depth) const {
    if (depth > kMaxNesting) return false;
    if (!node.prefab.empty()) {
        if (Refused(node.prefab)) return true;
        if (const TemplateDef* t = Find(node.prefab); t && NestsRefused(t->root, depth + 1)) return true;
    }
    for (const auto& c : node.children)
        if (NestsRefused(c, depth)) return true;
    return false;
}

// Follows a path such as "Body/Arm" one name at a time, without building anything; an empty path
// or "." is the root itself. It sees through nesting, so a path may lead to an object that only
// the nested template defines. Gives null as soon as a name has no match.
const NodeDef* PrefabLibrary::FindNode(const NodeDef& root, const std::string& path) const {
    if (path.empty() || path == ".") return &root;
    const NodeDef* at = &root;
    std::string rest = path;
    int guard = 0;
    while (!rest.empty() && at) {
        // Paths of more than 256 names are treated as not found.
        if (++guard > 256) return nullptr;
        std::string head = rest.substr(0, rest.find('/'));
        // With "Body/Arm", the head is "Body" and the rest becomes "Arm"; after the last name the
        // rest is empty, which ends the loop.
        rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
        const NodeDef* next = nullptr;
        // Children written here come first, then those of the nested template.
        for (const NodeDef* n = at; n && !next;) {
            for (const auto& c : n->children) {
                // An unnamed child answers to the name of its template's root, matching the name
                // BuildShape will give it.
                std::string cname = c.name;
                if (cname.empty() && !c.prefab.empty())
                    if (const TemplateDef* t = Find(c.prefab)) cname = t->root.name;
                if (cname == head) {
                    next = &c;
                    break;
                }
            }
            if (next || n->prefab.empty()) break;
            // Nothing matched among the children written here, so the search moves to the root of
            // the nested template, which may nest a further one in turn. This ends because Resolve
            // stops at nesting loops before any reference is checked.
            const TemplateDef* t = Find(n->prefab);
            n = t ? &t->root : nullptr;
        }
        at = next;
    }
    return at;
}

// The path must already be known to be a string, which CheckFieldsRefs ensures. The object has to
// exist in this template and carry a component of the target type or of one derived from it.
void PrefabLibrary::CheckReference(const TemplateDef& t, const std::string& where, const nlohmann::json& path,
                                   std::type_index target, std::vector<std::string>& errors) {
    std::string p = path.get<std::string>();
    const NodeDef* n = FindNode(t.root, p);
    if (!n) {
        errors.push_back(where + ": no object at \"" + p + "\" in this template");
        return;
    }
    // A field that wants the object itself is satisfied by its existence.
    if (target == typeid(GameObject)) return;
    std::vector<const ComponentType*> carried;
    CarriedTypes(*n, carried, 0);
    for (const ComponentType* c : carried)
        if (c->IsA(target)) return;
    const ComponentType* w = types.FindByIndex(target);
    errors.push_back(where + ": the object at \"" + p + "\" has no " +
                     (w ? w->name : std::string("component of the kind this field needs")));
}

// Checks each entry of an event list: the target object exists, it carries the component type
// named in the call, that type offers the action, and the argument suits it. For example,
// "GameObject.SetActive" needs an arg of true or false. An entry is left at its first error and
// the next one is checked.
void PrefabLibrary::CheckEvent(const TemplateDef& t, const std::string& where, const nlohmann::json& ev,
                               std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < ev.size(); ++i) {
        const auto& a = ev[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        std::string p = a["target"].get<std::string>();
        const NodeDef* n = FindNode(t.root, p);
        if (!n) {
            errors.push_back(at + ".target: no object at \"" + p + "\" in this template");
            continue;
        }
        std::string call = a["call"].get<std::string>();
        // The call splits at its first dot. Without a dot both parts become the whole text,
        // because npos + 1 wraps to 0.
        std::string typeName = call.substr(0, call.find('.'));
        std::string actionName = call.substr(call.find('.') + 1);
        ArgKind argKind = ArgKind::None;
        // GameObject is not a component type, so its one action is handled here and not looked up
        // in the registry.
        if (typeName == "GameObject") {
            if (actionName != "SetActive") {
                errors.push_back(at + ".call: objects only offer GameObject.SetActive");
                continue;
            }
            argKind = ArgKind::Bool;
        } else {
            const ComponentType* type = types.Find(typeName);
            if (!type) {
                errors.push_back(at + ".call: unknown component type \"" + typeName + "\"");
                continue;
            }
            const ActionDesc* action = type->FindAction(actionName);
            if (!action) {
                errors.push_back(at + ".call: " + typeName + " has no action \"" + actionName + "\"");
                continue;
            }
            std::vector<const ComponentType*> carried;
            CarriedTypes(*n, carried, 0);
            bool has = std::any_of(carried.begin(), carried.end(),
                                   [&](const ComponentType* c) { return c->IsA(type->type); });
            if (!has) {
                errors.push_back(at + ".target: the object at \"" + p + "\" has no " + typeName);
                continue;
            }
            argKind = action->arg;
        }
        bool hasArg = a.contains("arg");
        const nlohmann::json* arg = hasArg ? &a["arg"] : nullptr;
        // An action without an argument must have no "arg" key at all. In the other cases hasArg
        // is tested first, since arg is null without it.
        bool fits = argKind == ArgKind::None    ? !hasArg
                    : argKind == ArgKind::Bool  ? hasArg && arg->is_boolean()
                    : argKind == ArgKind::Int   ? hasArg && codec::CheckInt(*arg).empty()
                    : argKind == ArgKind::Float ? hasArg && codec::CheckFloat(*arg).empty()
                                                : hasArg && arg->is_string();
        // Indexed by the value of ArgKind, so the texts must stay in the order of that enum.
        static const char* kArgNames[] = {"no argument", "true or false", "a whole number", "a number",
                                          "a string"};
        if (!fits) errors.push_back(at + ".arg: " + call + " takes " + kArgNames[static_cast<int>(argKind)]);
    }
}

// Checks a node and its children as written in this template. Objects inside a nested template are
// not visited, since Resolve checks that template on its own; here only the overrides placed on it
// matter.
void PrefabLibrary::CheckNode(const TemplateDef& t, const NodeDef& node, std::vector<std::string>& errors,
                              int depth) {
    if (!node.prefab.empty()) {
        const TemplateDef* nested = Find(node.prefab);
        if (!nested) {
            if (Unknown(node.prefab))
                errors.push_back(node.where + ".prefab: no template named \"" + node.prefab + "\"");
        } else {
            std::vector<const ComponentType*> carried;
            CarriedTypes(nested->root, carried, 0);
            for (const auto& [typeName, fields] : node.overrides) {
                const ComponentType* type = types.Find(typeName);
                bool has = type && std::any_of(carried.begin(), carried.end(),
                                               [&](const ComponentType* c) { return c->IsA(type->type); });
                if (!has)
                    errors.push_back(node.where + ".set." + typeName + ": \"" + node.prefab + "\" has no " +
                                     typeName);
                if (type) CheckFieldsRefs(t, node.where + ".set." + typeName, *type, fields, errors);
                // Validation looks at fields together, so overrides cannot be judged alone. If the
                // nested component has min 1 and max 5 and the node sets max to 0, the validator
                // gets min 1 and max 0.
                if (type && has && type->validate) {
                    // The nested template's own fields with this node's overrides on top.
                    nlohmann::json merged = nlohmann::json::object();
                    // Taking the first matching component mirrors BuildShape, which applies an
                    // override to the first instance of the type.
                    for (const auto& c : nested->root.components)
                        if (c.type->IsA(type->type)) {
                            merged = c.fields;
                            break;
                        }
                    for (auto& [k, v] : fields.items()) merged[k] = v;
                    type->validate(merged, node.where + ".set." + typeName, errors);
                }
            }
        }
    }
    for (const auto& c : node.components) {
        CheckFieldsRefs(t, c.where, *c.type, c.fields, errors);
        // Walks from the component's type up through its bases and runs only the nearest
        // validator, so a derived type's validator replaces that of its base.
        for (const ComponentType* ct = c.type; ct; ct = ct->base)
            if (ct->validate) {
                ct->validate(c.fields, c.where, errors);
                break;
            }
    }
    for (const auto& child : node.children) CheckNode(t, child, errors, depth + 1);
}

// Second pass over the fields, looking at what they refer to: objects and components within this
// template, actions of events, and names of other templates. The field's kind decides which check
// applies.
void PrefabLibrary::CheckFieldsRefs(const TemplateDef& t, const std::string& where, const ComponentType& type,
                                    const nlohmann::json& fields, std::vector<std::string>& errors) {
    for (auto& [k, v] : fields.items()) {
        const FieldDesc* f = type.FindField(k);
        // Values of the wrong form must be left out here, because the branches below read strings
        // and list items without testing them again.
        if (!f || !f->check(v, types).empty()) continue;  // reported by the first pass
        std::string at = where + "." + k;
        switch (f->kind) {
            case FieldKind::Value:
                // Some plain values contain template names. The optional function lists them as
                // pairs of a path within the value and a name, so the message can point at the
                // exact spot.
                if (f->templateNames)
                    for (const auto& [sub, name] : f->templateNames(v))
                        if (Unknown(name))
                            errors.push_back(at + sub + ": no template named \"" + name + "\"");
                break;
            case FieldKind::Reference:
                CheckReference(t, at, v, f->target, errors);
                break;
            case FieldKind::ReferenceList:
                for (std::size_t i = 0; i < v.size(); ++i)
                    CheckReference(t, at + "[" + std::to_string(i) + "]", v[i], f->target, errors);
                break;
            case FieldKind::Event:
                CheckEvent(t, at, v, errors);
                break;
            case FieldKind::PrefabRef:
                if (Unknown(v.get<std::string>()))
                    errors.push_back(at + ": no template named \"" + v.get<std::string>() + "\"");
                break;
            case FieldKind::PrefabRefList:
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (Unknown(v[i].get<std::string>()))
                        errors.push_back(at + "[" + std::to_string(i) + "]: no template named \"" +
                                         v[i].get<std::string>() + "\"");
                break;
        }
    }
}

// Call this once the templates are loaded. It adds its findings to the list and changes no
// template.
void PrefabLibrary::Resolve(std::vector<std::string>& errors) {
    // Nesting must not loop: a template may not contain itself, directly or through others.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    // Declared before it is assigned because the two functions call each other: visit walks a
    // template's nodes, and visitNode enters the templates those nodes nest.
    std::function<void(const std::string&, const NodeDef&)> visitNode;
    // Depth-first walk that returns false only when it meets a template still on the current path.
    // If A nests B and B nests A, the walk marks A, then B, then meets A again, and the error is
    // placed at the node in B. Meeting a finished template is fine: the same one may be nested in
    // many places.
    std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        int& s = state[name];
        if (s == 1) return false;
        if (s == 2) return true;
        s = 1;
        if (const TemplateDef* t = Find(name)) visitNode(name, t->root);
        state[name] = 2;
        return true;
    };
    visitNode = [&](const std::string& owner, const NodeDef& n) {
        if (!n.prefab.empty() && Find(n.prefab) && !visit(n.prefab))
            errors.push_back(n.where + ".prefab: \"" + n.prefab + "\" contains \"" + owner +
                             "\" again (a loop)");
        for (const auto& c : n.children) visitNode(owner, c);
    };
    std::size_t before = errors.size();
    for (const auto& [name, t] : templates) visit(name);
    if (errors.size() != before) return;  // the reference checks below would follow the loop
    // A template that nests a refused one would only echo that file's errors (its objects and components
    // are missing); it is checked once that file loads.
    for (const auto& [name, t] : templates)
        if (!NestsRefused(t->root, 0)) CheckNode(*t, t->root, errors, 0);
}

// An unknown name gives an empty Prefab, which tests as false. The build function holds this
// library and a pointer to the definition, so both have to outlive the Prefab's use. The root's
// active setting travels in activeAtStart, as BuildShape does not apply it to the root.
Prefab PrefabLibrary::Get(const std::string& name) {
    const TemplateDef* t = Find(name);
    if (!t) return {};
    Prefab p;
    p.name = t->root.name;
    p.activeAtStart = t->root.active.value_or(true);
    p.build = [this, t](GameObject& root) { Build(*t, root); };
    return p;
}

// Creates objects and components and queues their fields without applying any. The nested template
// goes first, so the transform, layer and further components written on this node come on top of
// it. The queue keeps the same order: if the nested template gives size 1 and the override gives
// 3, the 1 is applied first and 3 remains.
void PrefabLibrary::BuildShape(const NodeDef& node, GameObject& obj, GameObject& contextRoot,
                               std::vector<Pending>& pending, int depth) {
    if (depth > kMaxNesting) return;
    if (!node.prefab.empty()) {
        if (const TemplateDef* nested = Find(node.prefab)) {
            // The nested template's references are relative to its own root: this object.
            BuildShape(nested->root, obj, obj, pending, depth + 1);
            for (const auto& [typeName, fields] : node.overrides) {
                const ComponentType* type = types.Find(typeName);
                if (!type) continue;
                // The node's own components are added further down, so "set" reaches those the
                // nested template has made. The override keeps the outer context root, because its
                // reference paths were written in the outer file.
                for (const auto& c : obj.components())
                    if (type->isInstance(*c)) {
                        pending.push_back({c.get(), &fields, type, &contextRoot});
                        break;
                    }
            }
        }
    }
    Transform& tr = obj.transform();
    if (node.position) tr.SetLocalPosition(*node.position);
    if (node.rotation) tr.SetLocalEulerAngles({0, 0, *node.rotation});
    if (node.scale) tr.SetLocalScale(*node.scale);
    // The layer is looked up again by name at build time, and a name that is not a layer falls
    // back to 0 and never becomes a negative index.
    if (node.layer) obj.layer = layerByName ? std::max(0, layerByName(*node.layer)) : 0;
    if (node.active && &obj != &contextRoot) obj.SetActive(*node.active);
    for (const auto& c : node.components) {
        Component* made = c.type->add(obj);
        pending.push_back({made, &c.fields, c.type, &contextRoot});
    }
    for (const auto& child : node.children) {
        // The same naming rule as in FindNode, so paths that passed the checks match the objects
        // created here.
        std::string childName = child.name;
        if (childName.empty() && !child.prefab.empty())
            if (const TemplateDef* t = Find(child.prefab)) childName = t->root.name;
        GameObject* made = obj.scene().CreateGameObject(childName, &obj.transform());
        BuildShape(child, *made, contextRoot, pending, depth + 1);
    }
}

// Works in two steps over one queue. A field may refer to an object that comes later in the tree,
// so assigning fields while objects are still being made would leave such references without a
// target.
void PrefabLibrary::Build(const TemplateDef& def, GameObject& root) {
    std::vector<Pending> pending;
    BuildShape(def.root, root, root, pending, 0);
    // Fields last, once every object and component of the tree exists.
    for (const auto& p : pending) {
        // Each entry brings its own root: a path inside a nested template starts at that
        // template's root object, not at the root of the whole tree.
        BuildContext ctx{p.contextRoot, &types, this, &log};
        // Fields of one component are applied in the order of their names, because a JSON object
        // of this type keeps its keys sorted; the order in the file has no effect. A setter must
        // therefore not count on another field being set earlier just because the file lists it
        // first.
        for (auto& [k, v] : p.fields->items())
            if (const FieldDesc* f = p.type->FindField(k)) f->apply(*p.component, v, ctx);
    }
}

}  // namespace sh
