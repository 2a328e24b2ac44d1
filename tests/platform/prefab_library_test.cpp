// Templates from level data: building trees with fields, references, nested templates and events, and
// the messages that broken files give.
#include <gtest/gtest.h>

#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// The fixture registers these values by a list of names alone, so the enumerators and that list
// must keep the same order: "Coin" in a template has to come out as Kind::Coin.
enum class Kind { Key, Coin, Lamp };

// Only color is registered as a field, so level data can change `on` solely through the TurnOn
// action. It starts false, which makes a true value after an event proof that the call arrived
// with its argument.
struct Lamp : Component {
    Color color;
    bool on = false;
    void TurnOn(bool v) { on = v; }
};

// Door is registered with this type as its base, so noticeDistance is declared to the registry
// once, here, and is still accepted in a Door's data.
struct Piece : Component {
    float noticeDistance = 2.4f;
    virtual float Reach() const = 0;  // an abstract base: level data cannot place it alone
};

// A definition struct: level data writes its fields at the component's top level.
struct SwingDef {
    float swingTime = 0.5f;  // seconds
};

// Gathers the different shapes of field a template can fill: plain values, an enum, lists,
// references to an object and to components, an event and a template reference.
struct Door : Piece {
    SwingDef swing;
    bool locked = false;
    Kind kind = Kind::Key;
    std::vector<Kind> items;
    Ref<GameObject> pivot;
    Ref<Lamp> lamp;
    std::vector<Ref<Piece>> pieces;
    LevelEvent onOpen;
    PrefabRef spawn;
    // Not registered, so level data cannot set it; it changes only when Awake copies `locked`.
    bool lockedAtAwake = false;
    int opened = 0;
    float Reach() const override { return noticeDistance; }
    void Awake() override { lockedAtAwake = locked; }
    void Open() { ++opened; }
};

// Each fixture owns its own engine, so templates and errors do not carry over between uses. `lib`
// is bound from `e`, so `e` must stay declared before it.
struct Fixture {
    test::TestEngine e;
    PrefabLibrary& lib = e->prefabs();
    DataErrors errors;
    Fixture() {
        TypeRegistry& t = e->types();
        t.RegisterEnum<Kind>({"Key", "Coin", "Lamp"});
        t.Register<Lamp>("Lamp").Field("color", &Lamp::color).Action("TurnOn", &Lamp::TurnOn);
        t.Register<Piece>("Piece").Field("noticeDistance", &Piece::noticeDistance);
        // The swingTime entry goes through two member pointers, first to the struct and then to
        // its member, which is why the JSON key stands beside "locked" and not inside a "swing"
        // object.
        t.Register<Door>("Door", "Piece")
            .Field("locked", &Door::locked)
            .Field("kind", &Door::kind)
            .Field("items", &Door::items)
            .Field("pivot", &Door::pivot)
            .Field("lamp", &Door::lamp)
            .Field("pieces", &Door::pieces)
            .Field("onOpen", &Door::onOpen)
            .Field("spawn", &Door::spawn)
            .Field("swingTime", &Door::swing, &SwingDef::swingTime)
            .Action("Open", &Door::Open);
    }
    // Problems are added to `errors` and not returned, so a caller checks that list, usually after
    // Resolve. The file name passed on is the name plus ".json".
    void Add(const std::string& name, const std::string& text) {
        lib.AddTemplate(name, name + ".json", text, errors);
    }
};

// The room nests this template, overrides its color and reaches its Bulb child through an event,
// so changes here affect the room test too.
constexpr const char* kLampTemplate = R"({"version": 1, "root": {"name": "Lamp",
    "components": [{"type": "Lamp", "color": "#FFCC88"}],
    "children": [{"name": "Bulb", "position": [0, 1.5]}]}})";

// Paths are written from the template's root: the door names its own child "Door/Pivot", not
// "Pivot". The door also refers to WallLamp, which comes later in the file, so references can be
// bound only once the siblings exist.
constexpr const char* kRoomTemplate = R"({"version": 1, "root": {"name": "Hall", "position": [0, 0],
    "children": [
      {"name": "Door", "position": [9, -3], "components": [{"type": "Door", "locked": true, "kind": "Coin",
         "items": ["Key", "Lamp"], "noticeDistance": 3, "swingTime": 1.25, "pivot": "Door/Pivot", "lamp": "WallLamp",
         "pieces": ["Door"], "spawn": "props/lamp",
         "onOpen": [{"target": "WallLamp", "call": "Lamp.TurnOn", "arg": true},
                    {"target": "Door", "call": "Door.Open"},
                    {"target": "WallLamp/Bulb", "call": "GameObject.SetActive", "arg": false}]}],
       "children": [{"name": "Pivot", "position": [1, 0]}]},
      {"name": "WallLamp", "prefab": "props/lamp", "position": [-4, 2], "set": {"Lamp": {"color": [1, 0, 0]}}}
    ]}})";

TEST(PrefabLibrary, BuildsFieldsReferencesNestedTemplatesAndEvents) {
    Fixture f;
    f.Add("props/lamp", kLampTemplate);
    f.Add("rooms/hall", kRoomTemplate);
    // Runs after both templates are added, because the hall refers to "props/lamp" by name.
    f.lib.Resolve(f.errors);
    ASSERT_TRUE(f.errors.empty()) << FormatDataErrors(f.errors);

    GameObject* hall = f.e->scene().Instantiate(f.lib.Get("rooms/hall"));
    EXPECT_EQ(hall->name, "Hall(Clone)");
    auto* door = hall->GetComponentInChildren<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->lockedAtAwake);  // fields are in place before the tree wakes
    EXPECT_EQ(door->kind, Kind::Coin);
    EXPECT_EQ(door->items, (std::vector<Kind>{Kind::Key, Kind::Lamp}));
    EXPECT_FLOAT_EQ(door->noticeDistance, 3);  // a field of the base type
    EXPECT_FLOAT_EQ(door->swing.swingTime, 1.25f);  // a field of the definition struct
    ASSERT_TRUE(door->pivot);
    // Positions add up down the tree: hall (0, 0) plus door (9, -3) plus pivot (1, 0) gives (10,
    // -3).
    EXPECT_EQ(door->pivot->transform().position(), (Vector3{10, -3, 0}));
    ASSERT_TRUE(door->lamp);
    EXPECT_EQ(door->lamp->color, (Color{1, 0, 0, 1}));  // the override wins over the nested template's value
    ASSERT_EQ(door->pieces.size(), 1u);
    // The list holds references to the abstract base, and the path "Door" is satisfied by the
    // derived component, here the door itself.
    EXPECT_EQ(door->pieces[0].get(), door);
    ASSERT_TRUE(door->spawn);
    // This is the name of the template's root object, not the library name "props/lamp".
    EXPECT_EQ(door->spawn.prefab.name, "Lamp");

    Transform* bulb = hall->transform().Find("WallLamp/Bulb");
    ASSERT_NE(bulb, nullptr);
    // One call runs three entries: a component action with an argument, one without, and SetActive
    // on a GameObject, which the fixture did not register.
    door->onOpen.Invoke();
    EXPECT_TRUE(door->lamp->on);
    EXPECT_EQ(door->opened, 1);
    EXPECT_FALSE(bulb->gameObject().activeSelf());

    // Two clones do not share references.
    GameObject* second = f.e->scene().Instantiate(f.lib.Get("rooms/hall"));
    auto* door2 = second->GetComponentInChildren<Door>();
    EXPECT_NE(door2->lamp.get(), door->lamp.get());
    // Being different from the first lamp is not enough; the reference must also lie inside the
    // second clone's own tree.
    EXPECT_TRUE(door2->lamp->transform().IsChildOf(second->transform()));
}

// `message` is matched as a part of a formatted error, so a case may leave out the file name or
// the end of the text.
struct BadCase {
    const char* what;
    const char* text;
    const char* message;
};

TEST(PrefabLibrary, BrokenFilesNameTheFileThePlaceAndTheFault) {
    const BadCase cases[] = {
        {"not json", R"({"version": 1, "root": )", "bad.json: not valid JSON"},
        {"wrong version", R"({"version": 7, "root": {"name": "A"}})",
         "bad.json: version: 7 is newer than this build reads (1)"},
        {"unknown node key", R"({"version": 1, "root": {"name": "A", "positon": [0, 0]}})",
         "bad.json: root.positon: unknown key"},
        {"unknown component", R"({"version": 1, "root": {"components": [{"type": "Dor"}]}})",
         "bad.json: root.components[0].type: unknown component type \"Dor\""},
        {"unknown field", R"({"version": 1, "root": {"components": [{"type": "Door", "lockd": true}]}})",
         "bad.json: root.components[0].lockd: unknown field of Door"},
        {"wrong value type", R"({"version": 1, "root": {"components": [{"type": "Door", "locked": 1}]}})",
         "bad.json: root.components[0].locked: expected true or false"},
        {"unknown enum name", R"({"version": 1, "root": {"components": [{"type": "Door", "kind": "Cion"}]}})",
         "root.components[0].kind: unknown value \"Cion\" (one of Key, Coin, Lamp)"},
        {"base type placed", R"({"version": 1, "root": {"components": [{"type": "Piece"}]}})",
         "cannot be placed on its own"},
        {"duplicate names", R"({"version": 1, "root": {"children": [{"name": "A"}, {"name": "A"}]}})",
         "root.children[1].name: two children named \"A\""},
        {"missing reference",
         R"({"version": 1, "root": {"components": [{"type": "Door", "pivot": "Nowhere"}]}})",
         "bad.json: root.components[0].pivot: no object at \"Nowhere\""},
        {"reference without the component", R"({"version": 1, "root": {"children": [{"name": "X"}],
             "components": [{"type": "Door", "lamp": "X"}]}})",
         "root.components[0].lamp: the object at \"X\" has no Lamp"},
        {"event to an unknown action", R"({"version": 1, "root": {"components": [{"type": "Door",
             "onOpen": [{"target": "", "call": "Door.Slam"}]}]}})",
         "root.components[0].onOpen[0].call: Door has no action \"Slam\""},
        {"event argument of the wrong kind",
         R"({"version": 1, "root": {"components": [{"type": "Lamp"}, {"type": "Door",
             "onOpen": [{"target": "", "call": "Lamp.TurnOn", "arg": 3}]}]}})",
         "root.components[1].onOpen[0].arg: Lamp.TurnOn takes true or false"},
        {"missing nested template",
         R"({"version": 1, "root": {"children": [{"name": "L", "prefab": "props/lmp"}]}})",
         "root.children[0].prefab: no template named \"props/lmp\""},
        {"override of a missing component",
         R"({"version": 1, "root": {"children": [{"name": "L", "prefab": "props/lamp",
             "set": {"Door": {"locked": true}}}]}})",
         "root.children[0].set.Door: \"props/lamp\" has no Door"},
        {"template containing itself",
         R"({"version": 1, "root": {"children": [{"name": "Me", "prefab": "bad"}]}})",
         "contains \"bad\" again (a loop)"},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Needed by the case that overrides a component the lamp template lacks; without it that
        // case would fail on the missing template instead.
        f.Add("props/lamp", kLampTemplate);
        f.lib.AddTemplate("bad", "bad.json", c.text, f.errors);
        // Called even when adding already failed, so faults found in either step end up in the
        // same list.
        f.lib.Resolve(f.errors);
        // A fatal check: an input that raises no error ends the whole test, while a wrong message
        // below lets the remaining cases run.
        ASSERT_FALSE(f.errors.empty()) << c.what;
        bool found = false;
        // One fault may bring further errors with it, so the expected message may be in any of
        // them.
        for (const auto& e : FormatEach(f.errors)) found |= e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << FormatDataErrors(f.errors);
    }
}

}  // namespace
}  // namespace sh
