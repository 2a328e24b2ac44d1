// Rig files and poses: interpolation, skins, world transforms, and the messages for broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AnimationState.h"
#include "platform/Files.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonData.h"
#include "platform_skeleton/RigFixture.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Checks rigs from file text to finished pose, without an engine or a renderer. The pose tests
// take the small arm rig from the fixture, put a Skeleton into a known state by applying an
// animation or by setting fields directly, and compare bones, slots or the list from DrawItems
// with values worked out by hand. The file tests feed faulty text or folders to the loaders and
// compare the errors, whose file, field and message are what a rig's author gets to see. Each row
// of this type holds a time and the pose expected there.
struct PoseAt {
    float time;
    float rotation, x, y, scaleX, scaleY;
    std::string attachment;
    float red;
};

TEST(SkeletonPose, LinearAndSteppedKeys) {
    auto data = test::ArmRig();
    const AnimationData* mixed = data->FindAnimation("mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_FLOAT_EQ(mixed->duration, 1.f);  // no duration given: the last key
    // Setup: arm at x 1; rotate 10 stepped to 50 then linear to 90; translate linear; scale stepped.
    const PoseAt cases[] = {
        {0.0f, 10, 1.0f, 0.0f, 1, 1, "fist", 0.0f},   // before the first rotate key: its value
        {0.2f, 10, 1.4f, -0.8f, 1, 1, "fist", 0.2f},  // stepped: holds 10 ...
        {0.49f, 10, 1.98f, -1.96f, 1, 1, "fist", 0.49f},
        {0.59f, 10, 2.18f, -2.36f, 2, 3, "open", 0.59f},
        {0.6f, 50, 2.2f, -2.4f, 2, 3, "open", 0.6f},  // ... until the next key
        {0.8f, 70, 2.6f, -3.2f, 2, 3, "", 0.8f},      // linear halfway; null attachment hides
        {1.0f, 90, 3.0f, -4.0f, 2, 3, "", 1.0f},
        {5.0f, 90, 3.0f, -4.0f, 2, 3, "", 1.0f},  // clamped to the end
    };
    // One skeleton serves all rows, so each row also shows that nothing is left over from the one
    // before.
    Skeleton skeleton(data);
    for (const PoseAt& c : cases) {
        // Must come before Apply, which changes only keyed values and adds the translation to the
        // setup position.
        skeleton.SetToSetupPose();
        // At 0.2 s the arm's x is the setup 1 plus 2 * 0.2, so 1.4, and y is -4 * 0.2 = -0.8. At
        // 0.8 s the rotation is halfway between 50 at 0.6 s and 90 at 1 s, so 70.
        mixed->Apply(skeleton, c.time);
        const Bone& arm = *skeleton.FindBone("arm");
        const Slot& hand = *skeleton.FindSlot("hand");
        SCOPED_TRACE("time " + std::to_string(c.time));
        EXPECT_NEAR(arm.rotation, c.rotation, 1e-4f);
        EXPECT_NEAR(arm.x, c.x, 1e-4f);
        EXPECT_NEAR(arm.y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(arm.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(arm.scaleY, c.scaleY);
        EXPECT_EQ(hand.attachment, c.attachment);
        // The red channel is keyed linearly from 0 to 1 over the second, so it equals the time
        // until the end.
        EXPECT_NEAR(hand.color.r, c.red, 1e-4f);
    }
}

TEST(SkeletonPose, NextAnimationStartsFromTheSetupPose) {
    auto data = test::ArmRig();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation("mixed", false);
    // Update only moves the clock; the skeleton changes when Apply runs. At 0.9 s "mixed" has
    // hidden the hand, moved the arm and scaled it by 2 and 3.
    state.Update(0.9f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "");
    state.SetAnimation("swing", false);  // keys only the arm's rotation
    // Applied at the new track's start, without an Update in between. Whatever "swing" does not
    // key has to return to the setup pose, or the hand would stay hidden.
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "fist");
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->x, 1);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->scaleX, 1);
    // The slot's own alpha from the rig, 128 of 255, not full opacity.
    EXPECT_NEAR(skeleton.FindSlot("hand")->color.a, 128 / 255.f, 1e-4f);
}

TEST(SkeletonPose, WorldTransformsFollowParentsAndFlip) {
    auto data = test::ArmRig();
    Skeleton skeleton(data);
    skeleton.FindBone("arm")->rotation = 90;
    // Setting a local rotation does not move the world transforms, so they are worked out again
    // before being read.
    skeleton.UpdateWorldTransform();
    // The hand sits 2 along the arm; the arm, turned a quarter counter-clockwise, points up from x 1.
    Vector2 hand = skeleton.FindBone("hand")->world.Apply({0, 0});
    EXPECT_NEAR(hand.x, 1, 1e-5f);
    EXPECT_NEAR(hand.y, 2, 1e-5f);

    auto items = skeleton.DrawItems();
    ASSERT_EQ(items.size(), 2u);  // slot order, back to front
    EXPECT_EQ(items[0].sprite, "t/body");
    EXPECT_EQ(items[1].sprite, "t/fist");
    Vector2 fist = items[1].world.Apply({0, 0});  // the attachment's 0.5 offset runs along the hand
    EXPECT_NEAR(fist.x, 1, 1e-5f);
    EXPECT_NEAR(fist.y, 2.5f, 1e-5f);

    // The flip needs no new UpdateWorldTransform before DrawItems. It mirrors the rig about its
    // own root first and the owner's offset comes after: x 1 becomes -1, then 10 - 1 = 9. The
    // other way round would give -11.
    skeleton.scaleX = -1;
    Affine2 owner{1, 0, 0, 1, 10, 0};  // the owner stands at x 10
    fist = skeleton.DrawItems(owner)[1].world.Apply({0, 0});
    EXPECT_NEAR(fist.x, 9, 1e-5f);
    EXPECT_NEAR(fist.y, 2.5f, 1e-5f);
}

TEST(SkeletonPose, SkinsSwapAttachmentsAndFallBackToTheDefaultSkin) {
    auto data = test::ArmRig();
    Skeleton skeleton(data);
    // Collects the sprite names in draw order. They are copied into strings, so they outlast the
    // temporary list of items.
    auto sprites = [&] {
        std::vector<std::string> out;
        for (const auto& item : skeleton.DrawItems()) out.emplace_back(item.sprite);
        return out;
    };
    EXPECT_EQ(sprites(), (std::vector<std::string>{"t/body", "t/fist"}));
    EXPECT_TRUE(skeleton.SetSkin("dark"));
    // The dark skin has its own body but no fist, so the fist still comes from the default skin.
    EXPECT_EQ(sprites(), (std::vector<std::string>{"t/body_dark", "t/fist"}));
    EXPECT_FALSE(skeleton.SetSkin("missing"));
    // A failed SetSkin leaves the current skin in place and does not fall back to the default.
    EXPECT_EQ(skeleton.skin().name, "dark");
    EXPECT_TRUE(skeleton.SetSkin("default"));
    EXPECT_EQ(sprites(), (std::vector<std::string>{"t/body", "t/fist"}));
}

TEST(SkeletonPose, TransparentSlotsAreNotDrawn) {
    auto data = test::ArmRig();
    Skeleton skeleton(data);
    skeleton.FindSlot("hand")->color.a = 0;
    EXPECT_EQ(skeleton.DrawItems().size(), 1u);
    // The skeleton's colour multiplies each slot's: the hand stays at 0 * 0.5 = 0 and is still
    // left out, while the body comes out at 0.5.
    skeleton.color = {1, 1, 1, 0.5f};
    auto items = skeleton.DrawItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
}

TEST(RigFile, BrokenFilesNameTheFileAndTheField) {
    // The start of a valid rig without its braces, so a case can add one faulty part and close the
    // object itself. The fault under test is then the only one in the text.
    const std::string head =
        R"("version": 1, "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    struct Case {
        std::string text;
        std::string message;
    };
    // Each row pairs a text with the start of its first error. The first text is 25 characters
    // long and stops inside the array, so the parser complains at column 26, just past the end.
    // List positions in the field paths count from 0.
    const Case cases[] = {
        {R"({"version": 1, "bones": [)", "rig.json: not valid JSON: parse error at line 1, column 26"},
        {R"([1, 2])", "rig.json: must be an object"},
        {R"({"bones": [{"name": "root"}]})",
         "rig.json: version: missing; add \"version\": 1 as the first key of the file"},
        {R"({"version": 2, "bones": [{"name": "root"}]})",
         "rig.json: version: 2 is newer than this build reads (1)"},
        {R"({"version": 1})", "rig.json: bones: missing"},
        {"{" + head + R"(, "colour": 1})", "rig.json: colour: unknown key"},
        {R"({"version": 1, "bones": [{"name": "root", "rotaton": 5}]})",
         "rig.json: bones[0].rotaton: unknown key"},
        {R"({"version": 1, "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "rig.json: bones[0].parent: bone 'b' must be listed before its children"},
        {R"({"version": 1, "bones": [{"name": "a", "parent": "nope"}]})",
         "rig.json: bones[0].parent: no bone named 'nope'"},
        {R"({"version": 1, "bones": [{"name": "a"}, {"name": "a"}]})",
         "rig.json: bones[1].name: a bone named 'a' is already listed"},
        {R"({"version": 1, "bones": [{"name": "a", "x": "1"}]})", "rig.json: bones[0].x: must be a number"},
        {"{" + head + R"(, "slots": [{"name": "s", "bone": "leg"}]})",
         "rig.json: slots[0].bone: no bone named 'leg'"},
        {"{" + head + R"(, "slots": [{"name": "s", "bone": "arm", "color": "red"}]})",
         "rig.json: slots[0].color: 'red' is not a colour"},
        {"{" + head + R"(, "slots": [{"name": "s", "bone": "arm", "attachment": "a"}]})",
         "rig.json: slots[0].attachment: attachment 'a' is in no skin"},
        {"{" + head + R"(, "skins": {"default": {"t": {}}}})",
         "rig.json: skins.default.t: no slot named 't'"},
        {"{" + head +
             R"(, "slots": [{"name": "s", "bone": "arm"}], "skins": {"default": {"s": {"a": {"x": 1}}}}})",
         "rig.json: skins.default.s.a.sprite: missing"},
        {"{" + head + R"(, "animations": {"run": {"bones": {"leg": {}}}}})",
         "rig.json: animations.run.bones.leg: no bone named 'leg'"},
        {"{" + head + R"(, "animations": {"run": {"bones": {"arm": {"spin": []}}}}})",
         "rig.json: animations.run.bones.arm.spin: unknown key"},
        {"{" + head +
             R"(, "animations": {"run": {"bones": {"arm": {"rotate": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}}}}})",
         "rig.json: animations.run.bones.arm.rotate[1].time: 0.500000 is before the previous key's 1.000000"},
        {"{" + head +
             R"(, "animations": {"run": {"bones": {"arm": {"rotate": [{"time": 0, "value": 1, "curve": "bezier"}]}}}}})",
         "rig.json: animations.run.bones.arm.rotate[0].curve: 'bezier' is not \"linear\" or \"stepped\""},
        {"{" + head + R"(, "animations": {"run": {"bones": {"arm": {"rotate": [{"time": 0}]}}}}})",
         "rig.json: animations.run.bones.arm.rotate[0].value: missing"},
        {"{" + head +
             R"(, "animations": {"run": {"duration": 0.5, "events": [{"time": 1, "name": "step"}]}}})",
         "rig.json: animations.run.duration: 0.500000 ends before the last key at 1.000000"},
        {"{" + head + R"(, "animations": {"run": {"events": [{"time": 1}]}}})",
         "rig.json: animations.run.events[0].name: missing"},
        {"{" + head + R"(, "animations": {"run": {"events": [{"time": 1, "name": "a", "int": 1.5}]}}})",
         "rig.json: animations.run.events[0].int: must be a whole number"},
        {"{" + head + R"(, "animations": {"run": {"slots": {"hat": {}}}}})",
         "rig.json: animations.run.slots.hat: no slot named 'hat'"},
    };
    for (const Case& c : cases) {
        // The second argument is only the label put in front of the messages; the text comes from
        // the case.
        SkeletonDataLoad load = ParseSkeletonData(c.text, "rig.json");
        EXPECT_FALSE(load) << c.text;
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(load.errors.empty()) << c.text;
        const std::string first = FormatDataError(load.errors.front());
        // Compares only as much as the row gives, so the JSON parser's further wording is free to
        // differ. A message that is too short still fails.
        EXPECT_EQ(first.substr(0, c.message.size()), c.message) << "all: " << FormatDataErrors(load.errors);
    }
}

TEST(RigFile, ReportsEveryErrorNotJustTheFirst) {
    SkeletonDataLoad load = ParseSkeletonData(
        R"({"version": 1, "bones": [{"name": "root", "sx": 1}], "slots": [{"name": "s", "bone": "x"}], "extra": 0})",
        "rig.json");
    // The whole list is compared, so its order counts too: the unknown key at the top level comes
    // first, though it stands last in the text, and then bones and slots follow.
    EXPECT_EQ(load.errors, (DataErrors{{"rig.json", "extra", "unknown key"},
                                       {"rig.json", "bones[0].sx", "unknown key"},
                                       {"rig.json", "slots[0].bone", "no bone named 'x'"}}));
}

TEST(RigFile, MissingFileIsAnErrorNamingIt) {
    SkeletonDataLoad load = LoadSkeletonData("/nonexistent/rigs/ghost.json");
    ASSERT_EQ(load.errors.size(), 1u);
    // rfind with position 0 finds a match only at the very start, so this is a test for a prefix.
    // The reason after it may vary by system.
    EXPECT_EQ(FormatDataError(load.errors[0]).rfind("/nonexistent/rigs/ghost.json: cannot be read", 0), 0u)
        << FormatDataError(load.errors[0]);
}

TEST(RigFile, FolderCheckReportsEveryBadFileAndListsTheGoodOnes) {
    test::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the folder is checked.
    std::ofstream(Files::Join(dir.path, "arm.json")) << test::kArmRig;
    std::ofstream(Files::Join(dir.path, "bad.json"))
        << R"({"version": 1, "bones": [{"name": "a", "parent": "b"}]})";
    // Neither an error nor a detail line may come from this file, because only the .json files
    // count as rigs.
    std::ofstream(Files::Join(dir.path, "notes.txt")) << "not a rig";
    RigFolderCheck check = CheckRigFolder(dir.path);
    EXPECT_EQ(check.errors,
              (DataErrors{{Files::Join(dir.path, "bad.json"), "bones[0].parent", "no bone named 'b'"}}));
    ASSERT_EQ(check.details.size(), 1u);
    // Searched for as a part of the line, so a folder path in front does no harm. The animation
    // names are expected in alphabetical order.
    EXPECT_NE(
        check.details[0].find("arm.json: 3 bones, 2 slots, 2 skins, animations: edges empty mixed swing"),
        std::string::npos)
        << check.details[0];
    // A folder that does not exist must give an error; an empty result would look like a folder
    // with nothing wrong.
    EXPECT_EQ(CheckRigFolder(dir.path + "/missing").errors.size(), 1u);
}

}  // namespace
}  // namespace sh
