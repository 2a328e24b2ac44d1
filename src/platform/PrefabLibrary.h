#pragma once
// Templates read from level data: trees of objects with components and their fields. Every file is
// checked when it is loaded (shape, types, unknown keys) and again once all are loaded (references,
// nested templates, events), so a broken file stops start-up naming the file, the path in it and the fault.
//
// A template file:
//   { "version": 1,
//     "root": { "name": "Hall", "position": [0, 0], "layer": "Default",
//               "components": [ { "type": "Room", "roomLength": 24, "exitDoor": "ExitDoor" } ],
//               "children": [ { "name": "ExitDoor", "prefab": "doors/wood",
//                               "set": { "Door": { "locked": true } } } ] } }
// Node keys: name, position ([x, y] or [x, y, z]), rotation (degrees), scale (number or [x, y]), active,
// layer, prefab (another template built into this node), set (field overrides of the nested template's
// components, by type), components, children, note (ignored).
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/DataError.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

namespace sh {

class GameObject;
class Component;
class Log;
class TypeRegistry;
struct ComponentType;

struct ComponentDef {
    const ComponentType* type = nullptr;
    nlohmann::json fields = nlohmann::json::object();
    DataSite where;  // the file and "root.children[1].components[0]"
};

struct NodeDef {
    std::string name;
    std::optional<Vector3> position;
    std::optional<float> rotation;
    std::optional<Vector3> scale;
    std::optional<bool> active;
    std::optional<std::string> layer;
    std::string prefab;
    std::map<std::string, nlohmann::json> overrides;  // component type name -> fields
    std::vector<ComponentDef> components;
    std::vector<NodeDef> children;
    DataSite where;
};

struct TemplateDef {
    std::string name;  // path under the templates folder, without ".json"
    std::string file;
    NodeDef root;
};

class PrefabLibrary {
public:
    PrefabLibrary(const TypeRegistry& types, Log& log);
    ~PrefabLibrary();

    // Layer names used by level data; returns -1 for a name that is not a layer. Unset: only "Default" (0).
    std::function<int(const std::string&)> layerByName;

    // Parses one template. `name` is how others refer to it; `file` names it in messages.
    bool AddTemplate(const std::string& name, const std::string& file, const std::string& text,
                     DataErrors& errors);
    // Adds every *.json below `folder`, named by their relative paths without the extension.
    void LoadFolder(const std::string& folder, DataErrors& errors);
    // The second pass: references, nested templates (and cycles among them), events, override targets.
    void Resolve(DataErrors& errors);

    const TemplateDef* Find(const std::string& name) const;
    // The template's file was loaded and failed the first pass (its errors are reported already).
    bool Refused(const std::string& name) const { return refused.count(name) > 0; }
    std::vector<std::string> Names() const;
    // A template ready for Scene::Instantiate; empty when there is no such template.
    Prefab Get(const std::string& name);
    // Builds the template into `root` (its children, components and fields). Used by Get's prefabs.
    void Build(const TemplateDef& def, GameObject& root);
    // The node a reference path ("Door", "Shell/Lamp") names below `root`, as references are resolved:
    // children written in a node first, then those of its nested template; null when there is none.
    const NodeDef* FindNode(const NodeDef& root, const std::string& path) const;
    // The component types the node carries: its nested template's (and theirs), then its own.
    void CarriedTypes(const NodeDef& node, std::vector<const ComponentType*>& out, int depth = 0) const;

private:
    struct Pending;
    void BuildShape(const NodeDef& node, GameObject& obj, GameObject& contextRoot,
                    std::vector<Pending>& pending, int depth);
    // The node or one below it nests a refused template (directly or through other templates).
    bool NestsRefused(const NodeDef& node, int depth) const;
    void CheckNode(const TemplateDef& t, const NodeDef& node, DataErrors& errors, int depth);
    void CheckReference(const TemplateDef& t, const DataSite& where, const nlohmann::json& path,
                        std::type_index target, DataErrors& errors);
    void CheckEvent(const TemplateDef& t, const DataSite& where, const nlohmann::json& ev,
                    DataErrors& errors);
    void CheckFieldsRefs(const TemplateDef& t, const DataSite& where, const ComponentType& type,
                         const nlohmann::json& fields, DataErrors& errors);

    // Neither loaded nor refused: a reference to a refused template is its file's fault, reported already.
    bool Unknown(const std::string& name) const { return !Find(name) && !Refused(name); }

    const TypeRegistry& types;
    Log& log;
    std::map<std::string, std::unique_ptr<TemplateDef>> templates;
    // Templates whose file failed the first pass.
    std::set<std::string> refused;
};

}  // namespace sh
