/*
 * Checks statically, from the level data alone, that the run can be finished, and writes a
 * readable plan of it. CheckRunPlan finds the GamePlay component under the game root and walks its
 * room groups in order. ReadRoom boils each room template down to a RoomFacts, with Resolve and
 * its helpers merging nested templates and overrides into the fields a node ends up with. Leftover
 * keys and paintings, and the monster kinds let in so far, pass from one group to the next, so the
 * groups must be handled in sequence. Problems are collected as errors and the walk goes on, so
 * one call reports many.
 */
#include "run/RunPlan.h"

#include <algorithm>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/PrefabLibrary.h"
#include "platform/TypeRegistry.h"

namespace sh {
namespace {

using nlohmann::json;
// Bounds every recursion over nodes and nested templates, so a template that nests itself ends in
// "not found" instead of a stack overflow.
constexpr int kMaxDepth = 32;

// Walks up the base chain, so a derived component answers to its base's name too. A null type is
// of no kind.
bool IsKind(const ComponentType* t, const std::string& name) {
    for (; t; t = t->base)
        if (t->name == name) return true;
    return false;
}

// The fields a node gives its component of kind `type`: the nested template's own, then the node's "set" for
// that component's type or any of its bases. None when the node carries no such component on its root.
struct Found {
    json fields;
    // The component's actual type, which may derive from the one asked for; Resolve needs it to
    // find overrides written for any type in the chain.
    const ComponentType* kind = nullptr;
};
std::optional<Found> Resolve(const PrefabLibrary& lib, const NodeDef& n, const std::string& type, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    // A component on the node itself wins at once: neither the nested template nor the node's
    // overrides are looked at then.
    for (const auto& c : n.components)
        if (IsKind(c.type, type)) return Found{c.fields, c.type};
    const TemplateDef* nested = n.prefab.empty() ? nullptr : lib.Find(n.prefab);
    if (!nested) return std::nullopt;
    // The recursion reaches the innermost template first and overrides are laid on while
    // returning, so the outermost node has the last word.
    std::optional<Found> f = Resolve(lib, nested->root, type, depth + 1);
    if (!f) return std::nullopt;
    // Goes from the derived type to its bases, so when both set the same key the base's entry is
    // written last and stays. Values are replaced whole: an overriding array is not merged with
    // the one below.
    for (const ComponentType* t = f->kind; t; t = t->base)
        if (auto it = n.overrides.find(t->name); it != n.overrides.end())
            for (auto& [k, v] : it->second.items()) f->fields[k] = v;
    return f;
}
std::optional<json> FieldsOf(const PrefabLibrary& lib, const NodeDef& n, const std::string& type) {
    std::optional<Found> f = Resolve(lib, n, type, 0);
    if (!f) return std::nullopt;
    return f->fields;
}

// The first component of kind `type` anywhere under the node, nested templates included.
std::optional<json> FindBelow(const PrefabLibrary& lib, const NodeDef& n, const std::string& type,
                              int depth = 0) {
    if (depth > kMaxDepth) return std::nullopt;
    // The node itself is tried first, which also covers the nested template's root; below, only
    // that root's children are left to search, and then the children added on the node.
    if (auto f = FieldsOf(lib, n, type)) return f;
    if (!n.prefab.empty())
        if (const TemplateDef* nested = lib.Find(n.prefab))
            for (const auto& child : nested->root.children)
                if (auto f = FindBelow(lib, child, type, depth + 1)) return f;
    for (const auto& child : n.children)
        if (auto f = FindBelow(lib, child, type, depth + 1)) return f;
    return std::nullopt;
}

// Follows a slash-separated path of child names, "a/b" being child b of child a. It sees only
// children listed on the nodes themselves, not those a nested template would bring. Gives null as
// soon as a part matches nothing; among siblings of the same name the last is taken.
const NodeDef* Child(const NodeDef& root, const std::string& path) {
    const NodeDef* at = &root;
    std::size_t from = 0;
    // The bound includes path.size() so that a trailing slash yields one more, empty part: "a/"
    // then asks for a child of a with an empty name rather than quietly meaning "a".
    while (at && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const NodeDef* next = nullptr;
        for (const auto& c : at->children)
            if (c.name == part) next = &c;
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// Searches the whole JSON value, since a call may sit at any depth inside lists and objects. The
// contains test must come first: reading a missing key from a const json is undefined.
bool CallsAction(const json& j, const std::string& action) {
    if (j.is_object()) {
        if (j.contains("call") && j["call"] == action) return true;
        for (auto& [k, v] : j.items())
            if (CallsAction(v, action)) return true;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (CallsAction(v, action)) return true;
    }
    return false;
}

// Looks through components, overrides and children, without entering nested templates.
bool NodeCalls(const NodeDef& n, const std::string& action, int depth = 0) {
    if (depth > kMaxDepth) return false;
    for (const auto& c : n.components)
        if (CallsAction(c.fields, action)) return true;
    for (const auto& [type, fields] : n.overrides)
        if (CallsAction(fields, action)) return true;
    for (const auto& child : n.children)
        if (NodeCalls(child, action, depth + 1)) return true;
    return false;
}

using Items = std::map<std::string, int>;

// The two items that open a locked wooden door; besides paintings, they are what one group can
// leave to the next.
bool IsHandKey(const std::string& item) {
    return item == "Key" || item == "Lockpick";
}

// What one room template holds and what its exit door wants.
struct RoomFacts {
    std::string file;
    Items items;  // hidden and in plain sight
    // hiddenCount and capacity are compared with each other later; items in plain sight add to
    // `items` but not to hiddenCount, as they take up no space in a piece.
    int hiddenCount = 0, capacity = 0, trapDoors = 0;
    std::string door = "none";  // "wood", "steel" or "none" (a trap room)
    bool locked = false, lever = false, elevator = false;
    std::vector<std::pair<std::string, std::string>> plates;  // (piece, painting kind)
    std::vector<std::string> monsters;  // kinds set loose: the room's own, placed ones, spiders in tables
};

// Gathers one room's facts without judging them. Names that are not strings or lead to no node are
// skipped.
RoomFacts ReadRoom(const PrefabLibrary& lib, const TemplateDef& t) {
    RoomFacts f;
    f.file = t.file;
    // value() works only on an object, so a template without a Room component reads from an empty
    // one and each default below applies.
    const json room = FieldsOf(lib, t.root, "Room").value_or(json::object());
    for (const auto& h : room.value("hiddenItems", json::array()))
        if (h.is_string()) ++f.items[h.get<std::string>()], ++f.hiddenCount;
    // Keeps each kind once and drops "None", so three placed spiders and a table with spiders
    // inside still give a single "Spider".
    auto addKind = [&](const std::string& kind) {
        if (kind != "None" && std::find(f.monsters.begin(), f.monsters.end(), kind) == f.monsters.end())
            f.monsters.push_back(kind);
    };
    addKind(room.value("roomMonsterType", std::string("None")));
    for (const auto& name : room.value("allMonsters", json::array()))
        if (const NodeDef* m = name.is_string() ? Child(t.root, name.get<std::string>()) : nullptr)
            if (auto mon = FieldsOf(lib, *m, "MonsterBase"))
                addKind(mon->value("monsterType", std::string("None")));
    for (const auto& name : room.value("furnitureItems", json::array())) {
        const NodeDef* piece = name.is_string() ? Child(t.root, name.get<std::string>()) : nullptr;
        if (!piece) continue;
        // A negative capacity counts as 0, so it can't eat into what the other pieces hold.
        if (auto furniture = FieldsOf(lib, *piece, "Furniture"))
            f.capacity += std::max(0, furniture->value("maxItemContain", 0));
        if (FieldsOf(lib, *piece, "VisibleItem"))
            if (auto pick = FindBelow(lib, *piece, "PickableItem"))
                ++f.items[pick->value("itemType", std::string("Null"))];
        if (FieldsOf(lib, *piece, "Switcher")) f.lever = true;
        if (auto table = FieldsOf(lib, *piece, "Table"); table && table->value("spidersInside", 0) > 0)
            addKind("Spider");
    }
    // Only direct children of the room are looked at here. A panel alone does not count as an
    // elevator: something in the room must also call its _Ready action.
    for (const auto& child : t.root.children) {
        if (FieldsOf(lib, child, "TrapDoor")) ++f.trapDoors;
        if (FieldsOf(lib, child, "ElevatorControlPanel") && NodeCalls(t.root, "ElevatorControlPanel._Ready"))
            f.elevator = true;
    }
    // Without an exit door that resolves to a Door component, `door` stays "none" and `locked`
    // false, and the room is treated as a trap room.
    if (const NodeDef* exit = room.contains("exitDoor") && room["exitDoor"].is_string()
                                  ? Child(t.root, room["exitDoor"].get<std::string>())
                                  : nullptr)
        if (auto door = FieldsOf(lib, *exit, "Door")) {
            f.door = door->value("isWoodDoor", true) ? "wood" : "steel";
            f.locked = door->value("locked", false);
        }
    for (const auto& name : room.value("lockParts", json::array())) {
        const NodeDef* piece = name.is_string() ? Child(t.root, name.get<std::string>()) : nullptr;
        if (!piece) continue;
        // A lock part that is also a Switcher is no plate; levers are picked up from the furniture
        // list above.
        if (auto part = FieldsOf(lib, *piece, "LockPart"); part && !FieldsOf(lib, *piece, "Switcher"))
            f.plates.emplace_back(piece->name, part->value("keyType", std::string("Painting_Circle")));
    }
    return f;
}

using Kinds = std::vector<std::string>;

bool Has(const Kinds& kinds, const std::string& k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

std::string Join(const Kinds& kinds) {
    std::string s;
    for (const auto& k : kinds) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// A trap room returns early, so its monsters and trap doors stay out of the text. Otherwise the
// parts are strung together, as in "steel door: lever, 2 trap door(s), monsters Spider".
std::string Describe(const RoomFacts& r, bool last) {
    std::string s;
    if (r.door == "none") return "trap room";
    if (!r.locked)
        s = r.door + " door, open";
    else if (r.door == "wood")
        s = "wood door, locked: key or lockpick";
    else {
        s = "steel door:";
        if (r.lever) s += " lever";
        for (const auto& [piece, kind] : r.plates) s += " plate " + kind;
        if (r.elevator) s += " elevator";
    }
    if (last) s += ", the final door";
    if (r.trapDoors) s += ", " + std::to_string(r.trapDoors) + " trap door(s)";
    if (!r.monsters.empty()) s += ", monsters " + Join(r.monsters);
    return s;
}

// Depth first, the first match wins. The pointer leads into the library's own data, so it is good
// only as long as that template is.
const ComponentDef* FindGamePlay(const NodeDef& n, int depth = 0) {
    if (depth > kMaxDepth) return nullptr;
    for (const auto& c : n.components)
        if (IsKind(c.type, "GamePlay")) return &c;
    for (const auto& child : n.children)
        if (const ComponentDef* c = FindGamePlay(child, depth + 1)) return c;
    return nullptr;
}

}  // namespace

RunPlanReport CheckRunPlan(const PrefabLibrary& lib, const std::string& gameRoot) {
    RunPlanReport out;
    const TemplateDef* root = lib.Find(gameRoot);
    const ComponentDef* gp = root ? FindGamePlay(root->root) : nullptr;
    if (!gp) return out;  // reported by the level-data check
    const json groups = gp->fields.value("roomGroups", json::array());
    const json traps = gp->fields.value("trapRoomGroups", json::array());
    std::map<std::string, RoomFacts> facts;
    // Reads each template once, however many groups use it. Entries of a std::map don't move when
    // others are added, so pointers handed out earlier stay valid. Null means the library has no
    // such template.
    auto factsOf = [&](const std::string& name) -> const RoomFacts* {
        if (auto it = facts.find(name); it != facts.end()) return &it->second;
        const TemplateDef* t = lib.Find(name);
        return t ? &facts.emplace(name, ReadRoom(lib, *t)).first->second : nullptr;
    };

    // Needed before the main loop, which has to recognise the last room of the whole run.
    int total = 0;
    for (const auto& g : groups) total += static_cast<int>(g.value("rooms", json::array()).size());
    int trapRooms = 0, trapDoors = 0;
    for (const auto& g : traps) trapRooms += static_cast<int>(g.value("rooms", json::array()).size());

    // The kinds that enter, by group: a group lets in the kinds entering there and in every group before it.
    // A run whose groups name no kind lets every kind in everywhere.
    std::map<std::string, std::size_t> entersAt;
    // A pass of its own ahead of the main loop, so that a kind met too early can be reported with
    // the later group it enters in.
    for (std::size_t gi = 0; gi < groups.size(); ++gi)
        for (const auto& k : groups[gi].value("monstersEnter", json::array()))
            if (k.is_string()) {
                const DataSite site{gp->where.file,
                                    gp->where.path + ".roomGroups[" + std::to_string(gi) + "].monstersEnter"};
                // emplace leaves an existing entry alone, so the first group to name a kind keeps
                // it and a repeat becomes an error.
                if (auto [it, fresh] = entersAt.emplace(k.get<std::string>(), gi); !fresh)
                    out.errors.push_back(site.At("", k.get<std::string>() + " enters in group " +
                                                         std::to_string(it->second) + " already"));
            }
    const bool everyKind = entersAt.empty();
    // Grows from group to group and is never cleared.
    Kinds letIn;

    Items carried;  // left over by the group before
    int position = 0;
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const json& g = groups[gi];
        const json rooms = g.value("rooms", json::array());
        const std::string label =
            "group " + std::to_string(gi) + " \"" + g.value("name", std::string()) + "\"";
        Kinds entering;
        for (const auto& k : g.value("monstersEnter", json::array()))
            if (k.is_string())
                entering.push_back(k.get<std::string>()), letIn.push_back(k.get<std::string>());
        Kinds metHere;  // kinds its rooms bring
        // Positions run on across groups from 0: after a group of 3 rooms, a group of 2 has first
        // = 3 and lastPos = 4, printed as "rooms 3-4".
        const int first = position, lastPos = position + static_cast<int>(rooms.size()) - 1;
        out.plan.push_back(label + ", room" +
                           (first == lastPos ? " " + std::to_string(first)
                                             : "s " + std::to_string(first) + "-" + std::to_string(lastPos)) +
                           (g.contains("note") ? ": " + g["note"].get<std::string>() : "") +
                           (entering.empty() ? "" : " [enter: " + Join(entering) + "]"));
        Items found = carried;  // everything this group's rooms hold, for the group after
        // How much of `carried` this group has spent. Kept apart so `carried` stays as it was on
        // entry; it is subtracted from `found` once the group is done.
        Items used;
        // `position` advances in the loop header, so rooms left early by `continue` still count.
        for (std::size_t k = 0; k < rooms.size(); ++k, ++position) {
            const std::string name = rooms[k].is_string() ? rooms[k].get<std::string>() : "";
            const RoomFacts* r = factsOf(name);
            if (!r) continue;
            trapDoors += r->trapDoors;
            out.plan.push_back("  " + name + ": " + Describe(*r, position == total - 1));
            const DataSite site{gp->where.file, gp->where.path + ".roomGroups[" + std::to_string(gi) +
                                                    "].rooms[" + std::to_string(k) + "]"};
            auto fault = [&](const std::string& what) {
                out.errors.push_back(site.At("", label + ": " + name + ": " + what));
            };
            for (const auto& kind : r->monsters) {
                // Noted even when the kind is not let in yet, since the check after the rooms only
                // asks whether it is present.
                metHere.push_back(kind);
                if (everyKind || Has(letIn, kind)) continue;
                const auto at = entersAt.find(kind);
                fault("brings " + kind + ", which the group does not let in (" +
                      (at == entersAt.end() ? std::string("it enters in no group")
                                            : "it enters in group " + std::to_string(at->second)) +
                      ")");
            }
            if (r->hiddenCount > r->capacity)
                fault(std::to_string(r->hiddenCount) + " hidden items, but its pieces hold " +
                      std::to_string(r->capacity));
            // Done before the locked test, so items in open rooms and trap rooms also reach the
            // next group.
            for (const auto& [kind, n] : r->items) found[kind] += n;
            if (!r->locked) continue;
            // Draw first on the room's own items, then on what the group before left over.
            Items own = r->items;
            // Spends one item of the kind and tells whether there was one. Say one Key is carried
            // in, room A is locked and holds a Key, room B is locked and holds none: A spends its
            // own (found 2 to 1), B the carried one (used 1), and 1 - 1 = 0 keys go on.
            auto take = [&](const std::string& kind) {
                if (own[kind] > 0) {
                    --own[kind];
                    --found[kind];
                    return true;
                }
                if (carried[kind] - used[kind] > 0) {
                    ++used[kind];
                    return true;
                }
                return false;
            };
            if (r->door == "wood") {
                // The && stops at the first success, so a door spends a single item; a Key is
                // looked for in both places before any Lockpick.
                if (!take("Key") && !take("Lockpick"))
                    fault(
                        "its locked wooden door wants a key or a lockpick, and none lies in the room or was "
                        "left by the group before");
                continue;
            }
            if (!r->lever && r->plates.empty() && !r->elevator)
                fault("nothing opens its steel door (no lever, plate or elevator panel)");
            // Each plate spends its own painting, so two plates of one kind need two of them.
            for (const auto& [piece, kind] : r->plates) {
                if (!take(kind))
                    fault("plate " + piece + " wants a " + kind +
                          ", and none lies in the room or was left by the group before");
            }
        }
        // The reverse check: a kind announced for this group must be brought by at least one of
        // its rooms.
        for (const auto& kind : entering)
            if (!Has(metHere, kind))
                out.errors.push_back(
                    DataSite{gp->where.file,
                             gp->where.path + ".roomGroups[" + std::to_string(gi) + "].monstersEnter"}
                        .At("", label + ": " + kind + " enters here, but none of its rooms holds one"));
        for (auto& [kind, n] : found) n -= used[kind];
        // Rebuilt from `found`, which began with the old `carried`, so an unspent key outlives
        // several groups. Other items are dropped here.
        carried.clear();
        for (const auto& [kind, n] : found)
            if (n > 0 && (IsHandKey(kind) || kind.rfind("Painting_", 0) == 0)) carried[kind] = n;
    }
    // Put in front only now, because the trap doors were counted while the rooms were read.
    out.plan.insert(out.plan.begin(), "run: " + std::to_string(total) + " rooms in " +
                                          std::to_string(groups.size()) + " groups, " +
                                          std::to_string(trapRooms) + " trap rooms for " +
                                          std::to_string(trapDoors) + " trap doors");
    return out;
}

}  // namespace sh
