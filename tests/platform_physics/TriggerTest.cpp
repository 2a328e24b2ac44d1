// Trigger areas: enter, stay and exit on both objects, and the exits owed when a collider leaves the world.
#include <functional>
#include <stdexcept>

#include "platform_physics/PhysicsTestWorld.h"

namespace sh::testing {
namespace {

// Writes every trigger callback of its object as "<object> <event> <other object>".
class TriggerLog : public Component {
public:
    // Keeps a reference and not a copy, so loggers on several objects append to one list and the
    // order of callbacks between objects can be checked.
    explicit TriggerLog(std::vector<std::string>& lines) : lines(lines) {}
    void OnTriggerEnter2D(Collider2D& other) override { lines.push_back(name() + " enter " + other.name()); }
    void OnTriggerStay2D(Collider2D& other) override { lines.push_back(name() + " stay " + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { lines.push_back(name() + " exit " + other.name()); }
    std::vector<std::string>& lines;
};

// Compares whole lines, so "lamp enter player" is not counted as "door enter player". Tests use it
// where the number of events matters but their order does not.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Sets up a static trigger area, the door, covering -1 to 1 on both axes, and a player with a
// rigid body standing clear of it at x -6. Both carry a TriggerLog writing to the same list, so a
// test moves the player, runs steps and then reads which side was told what.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        door = Box("door", {0, 0}, {2, 2}, "Trigger", true);
        door->AddComponent<TriggerLog>(lines);
        player = Mover("player", {-6, 0}, {0.5f, 1}, "Player");
        player->AddComponent<TriggerLog>(lines);
        Steps(1);
    }
    // Places the player directly and runs one step, so the callbacks caused by the move are
    // already in the list on return. The path between the two places is not walked, so areas in
    // between are not entered.
    void Walk(Vector2 to) {
        player->transform().SetPosition(to);
        Steps(1);
    }
    std::vector<std::string> lines;
    GameObject* door = nullptr;
    GameObject* player = nullptr;
};

TEST_F(TriggerTest, EnterStayExitReachBothObjectsOncePerStep) {
    EXPECT_TRUE(lines.empty());
    Walk({0, 0});
    // The step that begins an overlap reports enter alone, without a stay, and the door's side is
    // told before the player's.
    EXPECT_EQ(lines, (std::vector<std::string>{"door enter player", "player enter door"}));
    lines.clear();
    Steps(3);
    EXPECT_EQ(Count(lines, "door stay player"), 3);
    EXPECT_EQ(Count(lines, "player stay door"), 3);
    // Three steps with one stay for each of the two sides make six lines, so the total rules out
    // any further enter or exit.
    EXPECT_EQ(lines.size(), 6u);
    lines.clear();
    Walk({6, 0});
    // The step that ends the overlap reports only the exits, with no last stay.
    EXPECT_EQ(lines, (std::vector<std::string>{"door exit player", "player exit door"}));
    lines.clear();
    Steps(2);
    EXPECT_TRUE(lines.empty());
}

TEST_F(TriggerTest, BodyDrivenByVelocityEntersAndLeaves) {
    auto* rb = player->GetComponent<Rigidbody2D>();
    rb->velocity = {10, 0};  // 0.2 per step: from -6 through the area (-1.25..1.25) and out
    Steps(60);
    EXPECT_NEAR(player->transform().position().x, -6 + 60 * 0.2f, 1e-3);
    EXPECT_EQ(Count(lines, "door enter player"), 1);
    EXPECT_EQ(Count(lines, "door exit player"), 1);
    // The overlap is 2.5 units long, which at 0.2 per step takes about 12 steps. The bound of 8
    // leaves room for the enter step and for contact tolerances at the edges.
    EXPECT_GE(Count(lines, "door stay player"), 8);
}

TEST_F(TriggerTest, ResizingTheColliderEveryStepKeepsTheOverlap) {
    Walk({0, 0});
    lines.clear();
    auto* col = player->GetComponent<BoxCollider2D>();
    for (int i = 0; i < 10; ++i) {
        // Grows the box from 0.5 x 1 to 0.725 x 1.45 in ten steps while it stays over the door.
        col->size = Vector2{0.5f, 1} * (1.f + 0.05f * static_cast<float>(i));
        Steps(1);
    }
    EXPECT_EQ(Count(lines, "door stay player"), 10);
    // If a resize ended the pair and started it again, an exit and a new enter would show up here,
    // so their sum must be zero.
    EXPECT_EQ(Count(lines, "door enter player") + Count(lines, "door exit player"), 0);
    // Growing reaches an area the small box did not.
    GameObject* lamp = Box("lamp", {1.9f, 0}, {1, 1}, "Trigger", true);
    lamp->AddComponent<TriggerLog>(lines);
    Steps(1);
    EXPECT_EQ(Count(lines, "lamp enter player"), 0);
    // The lamp begins at x 1.4. The player's half width was about 0.36 and is now 1.5, so it
    // reaches the lamp without moving.
    col->size = {3, 1};
    Steps(1);
    EXPECT_EQ(Count(lines, "lamp enter player"), 1);
}

TEST_F(TriggerTest, AreaMovedWithItsParentFindsTheStandingBody) {
    GameObject* room = engine->scene().CreateGameObject("room");
    room->transform().SetPosition({20, 0});
    GameObject* hazard = Box("hazard", {25, 0}, {1, 1}, "Trigger", true);
    // The hazard is placed first and parented afterwards, and it is expected to keep its world
    // position. That leaves it 5 units to the right of the room, so the room at -11 puts it at -6.
    hazard->transform().SetParent(&room->transform());
    hazard->AddComponent<TriggerLog>(lines);
    // The player already stands at this place, so this only runs a step while the hazard is still
    // far away, before the list is cleared.
    Walk({-6, 0});
    lines.clear();
    room->transform().SetPosition({-11, 0});  // the hazard lands on the player at (-6, 0)
    Steps(1);
    EXPECT_EQ(Count(lines, "hazard enter player"), 1);
}

// Every way a collider can leave the world owes the other side one exit, and the overlap starts again
// where the way back exists.
struct LeaveCase {
    // Serves both as the text shown with a failure and as the source of the test's name, so it has
    // to differ between cases.
    const char* how;
    std::function<void(GameObject& player)> leave;
    std::function<void(GameObject& player)> comeBack;  // empty when there is no way back
    // GoogleTest finds this function by argument lookup and prints the case with it; otherwise it
    // would show the raw bytes of the struct.
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.how; }
};

// Runs each case in a fresh TriggerTest world, so a case may destroy the player or reparent it
// without affecting the next.
class LeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override { TriggerTest::SetUp(); }
};

TEST_P(LeaveTest, OtherSideGetsOneExitAndNoMoreStays) {
    Walk({0, 0});
    // The second step takes the pair past its enter, so the test starts from an overlap that is
    // already running.
    Steps(1);
    lines.clear();
    GetParam().leave(*player);
    Steps(3);
    // The list is read after three steps, so the exit may come at once or in a later step, but
    // must not be repeated.
    EXPECT_EQ(Count(lines, "door exit player"), 1) << GetParam().how;
    EXPECT_EQ(Count(lines, "door stay player"), 0) << GetParam().how;
    // The physics side must have dropped the pair as well, not just stopped calling back.
    EXPECT_TRUE(physics->TriggerContacts(*door->GetComponent<Collider2D>()).empty());
    // An empty std::function tests false, so cases built with nullptr end here.
    if (GetParam().comeBack) {
        lines.clear();
        GetParam().comeBack(*player);
        Steps(1);
        // The player never moved, so the enter comes purely from its return to the world.
        EXPECT_EQ(Count(lines, "door enter player"), 1) << GetParam().how;
    }
}

// The first three cases can be undone and must start the overlap again; the other three destroy
// something and pass nullptr. In the last one the player's collider stays inside the door, but
// without a body both sides are static, and such a pair has to end too.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(LeaveCase{"deactivated", [](GameObject& p) { p.SetActive(false); },
                                [](GameObject& p) { p.SetActive(true); }},
                      LeaveCase{"collider disabled",
                                [](GameObject& p) { p.GetComponent<Collider2D>()->SetEnabled(false); },
                                [](GameObject& p) { p.GetComponent<Collider2D>()->SetEnabled(true); }},
                      LeaveCase{"parent deactivated",
                                [](GameObject& p) {
                                    // The room is made by the case itself, and the way back
                                    // reaches it through the player's parent, so the player must
                                    // stay parented between the two calls.
                                    GameObject* room = p.scene().CreateGameObject("room");
                                    p.transform().SetParent(&room->transform());
                                    room->SetActive(false);
                                },
                                [](GameObject& p) { p.parent()->SetActive(true); }},
                      LeaveCase{"object destroyed", [](GameObject& p) { Destroy(&p); }, nullptr},
                      LeaveCase{"collider destroyed",
                                [](GameObject& p) { Destroy(p.GetComponent<Collider2D>()); }, nullptr},
                      LeaveCase{"rigid body removed, collider left static",
                                [](GameObject& p) { Destroy(p.GetComponent<Rigidbody2D>()); }, nullptr}),
    [](const auto& param) {
        std::string n = param.param.how;
        // GoogleTest accepts only letters, digits and underscores in these names, so "collider
        // disabled" becomes "collider_disabled". The cast is needed because isalnum is undefined
        // for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TriggerTest, DisablingTheAreaTellsBothSidesAtOnce) {
    Walk({0, 0});
    lines.clear();
    door->GetComponent<Collider2D>()->SetEnabled(false);
    // No step runs after the collider is disabled, so both exits must be delivered within the
    // SetEnabled call itself.
    EXPECT_EQ(lines, (std::vector<std::string>{"door exit player", "player exit door"}));
}

// A callback that destroys or disables the other side must not leave callbacks running on a collider that is
// gone.
class Killer : public Component {
public:
    // Ends the pair from inside its own enter callback, while the other side is still waiting to
    // be told.
    void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
};

TEST_F(TriggerTest, CallbackThatDeactivatesTheOtherSideEndsThePairCleanly) {
    // Added after the door's TriggerLog from SetUp, so the enter is written before the player is
    // switched off.
    door->AddComponent<Killer>();
    Walk({0, 0});
    EXPECT_EQ(Count(lines, "door enter player"), 1);
    // The door has been told of the enter, so it is still owed the exit, although the pair ended
    // within the same dispatch.
    EXPECT_EQ(Count(lines, "door exit player"), 1);
    EXPECT_EQ(Count(lines, "player enter door"), 0);  // deactivated before its turn
    Steps(2);
    EXPECT_EQ(Count(lines, "door stay player"), 0);
}

// A trigger callback that throws is logged with its place; the other callbacks of the step still run.
class FaultyTrigger : public Component {
public:
    // The exception's text must reappear in the log line, after the names of the callback, the
    // component and the object.
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("door jammed"); }
};

TEST_F(TriggerTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    door->AddComponent<FaultyTrigger>();
    door->AddComponent<TriggerLog>(lines);  // after the faulty one on the same object
    Walk({0, 0});
    // The door now has a logger on each side of the faulty component, the first one from SetUp.
    // Two lines show that the exception did not stop the components after it.
    EXPECT_EQ(Count(lines, "door enter player"), 2);
    EXPECT_EQ(Count(lines, "player enter door"), 1);
    EXPECT_TRUE(engine->log().Contains("OnTriggerEnter2D of FaultyTrigger on door failed: door jammed"));
    lines.clear();
    Steps(1);
    // The exception does not end the pair either: both loggers get their stay in the next step.
    // FaultyTrigger overrides only the enter callback, so nothing is thrown here.
    EXPECT_EQ(Count(lines, "door stay player"), 2);
}

// A room destroyed during a physics step, whose lamp area is carried out of it before the frame ends: the
// area keeps working in its new place.
class Carrier : public Component {
public:
    GameObject* room = nullptr;
    GameObject* area = nullptr;
    // Destroys the room from within a physics step and clears the pointer, so later steps do not
    // destroy it again.
    void FixedUpdate() override {
        if (room) Destroy(room);
        room = nullptr;
    }
    // Moves the area to the top level the first time it is found under a parent. The area must be
    // assigned before the first update, since it is used without a check.
    void Update() override {
        if (area->parent()) area->transform().SetParent(nullptr);
    }
};

TEST_F(TriggerTest, AreaCarriedOutOfARoomDestroyedInAStepStillTriggers) {
    GameObject* room = engine->scene().CreateGameObject("room");
    GameObject* area = Box("lamp area", {0, 4}, {2, 2}, "Trigger", true);
    area->transform().SetParent(&room->transform());
    area->AddComponent<TriggerLog>(lines);
    auto* carrier = engine->scene().CreateGameObject("carrier")->AddComponent<Carrier>();
    carrier->room = room;
    carrier->area = area;
    Steps(2);
    EXPECT_EQ(area->parent(), nullptr);
    EXPECT_EQ(engine->scene().roots().size(), 4u);  // door, player, carrier and the area; the room is gone
    lines.clear();
    // The area covers y 3 to 5 and the door ends at y 1, so at (0, 4) the player meets the area
    // alone.
    Walk({0, 4});
    EXPECT_EQ(Count(lines, "lamp area enter player"), 1);
    EXPECT_EQ(Count(lines, "player enter lamp area"), 1);
}

// Which layers touch comes from the collision matrix: a trigger of one layer and a body of another.
struct TouchCase {
    const char* area;
    const char* body;
    bool touch;
    friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.area << "-" << c.body; }
};

// Builds on PhysicsTest and not on TriggerTest, so the world holds no door or player that could
// add callbacks.
class MatrixTest : public PhysicsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(MatrixTest, TriggerFiresOnlyForLayersThatTouch) {
    std::vector<std::string> lines;
    // The area is a trigger whatever its layer is; the layer called "Trigger" and the trigger flag
    // are separate things.
    GameObject* area = Box("area", {0, 0}, {2, 2}, GetParam().area, true);
    area->AddComponent<TriggerLog>(lines);
    Mover("body", {0, 0}, {1, 1}, GetParam().body);
    Steps(2);
    EXPECT_EQ(Count(lines, "area enter body"), GetParam().touch ? 1 : 0);
    // The matrix lookup has to agree with what the callbacks showed, so the two cannot drift
    // apart.
    EXPECT_EQ(physics->LayersTouch(Layer(GetParam().area), Layer(GetParam().body)), GetParam().touch);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLayers, MatrixTest,
    ::testing::Values(TouchCase{"Trigger", "Player", true}, TouchCase{"Trigger", "Monster", true},
                      TouchCase{"Item", "Player", true}, TouchCase{"Item", "Monster", false},
                      TouchCase{"Furniture", "Player", false}, TouchCase{"Trigger", "Furniture", false},
                      TouchCase{"Monster", "Player", false}));

TEST_F(PhysicsTest, TwoStaticTriggersNeverTouch) {
    std::vector<std::string> lines;
    Box("a", {0, 0}, {2, 2}, "Trigger", true)->AddComponent<TriggerLog>(lines);
    // The layers Trigger and Player do touch in the matrix and the boxes overlap from x -0.5 to 1,
    // so the silence can only come from neither object having a body.
    Box("b", {0.5f, 0}, {2, 2}, "Player", true)->AddComponent<TriggerLog>(lines);
    Steps(2);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeIsRespected) {
    std::vector<std::string> lines;
    Box("area", {0, 0}, {2, 2}, "Trigger", true)->AddComponent<TriggerLog>(lines);
    GameObject* body = Mover("body", {0, 0}, {1, 1}, "Furniture");
    Steps(2);
    EXPECT_TRUE(lines.empty());
    // Furniture does not touch Trigger but Player does. Nothing moves, so the new layer alone must
    // start the pair in the next step.
    body->layer = Layer("Player");
    Steps(1);
    EXPECT_EQ(Count(lines, "area enter body"), 1);
}

TEST_F(PhysicsTest, SolidContactsFollowTheMatrix) {
    Box("wall", {3, 0}, {1, 4}, "Wall");
    Box("table", {-3, 0}, {1, 4}, "Furniture");
    GameObject* right = Mover("right", {0, 0}, {1, 1}, "Player");
    GameObject* left = Mover("left", {0, 0}, {1, 1}, "Player");  // players do not touch each other
    right->GetComponent<Rigidbody2D>()->velocity = {5, 0};
    left->GetComponent<Rigidbody2D>()->velocity = {-5, 0};
    Steps(50);                                                  // 5 units each way
    EXPECT_NEAR(right->transform().position().x, 2.0f, 0.05f);  // stopped by the wall at 2.5 - 0.5
    // Without contacts each body would end 5 units from the start. The table's far face is at
    // -3.5, so a place beyond -4.5 means the left body has passed it completely.
    EXPECT_LT(left->transform().position().x, -4.5f);           // walked through the table
}

}  // namespace
}  // namespace sh::testing
