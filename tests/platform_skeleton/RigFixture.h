/*
 * Supplies the skeleton tests with one small rig, written as JSON and parsed by the same
 * ParseSkeletonData that is under test elsewhere. ArmRig turns the text into shared, read-only
 * data, from which a test builds its AnimationState or Skeleton.
 */
#pragma once
// A tiny rig for the skeleton tests: an arm of two bones, two slots, a second skin, and animations whose
// values are easy to check by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/SkeletonData.h"

namespace sh::test {

// Tests depend on these exact times and values. The arm sits at x 1 and the hand 2 further along,
// so the hand rests at x 3. "mixed" states no duration and has its last keys at 1; "empty" has no
// keys at all.
inline constexpr const char* kArmRig = R"({
  "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "length": 2},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "fist", "color": "ff000080"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"sprite": "t/body"}},
      "hand": {"fist": {"sprite": "t/fist", "x": 0.5}, "open": {"sprite": "t/open"}}
    },
    "dark": {
      "body": {"body": {"sprite": "t/body_dark"}}
    }
  },
  "animations": {
    "swing": {
      "duration": 1,
      "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}, {"time": 1, "value": 0}]}},
      "events": [{"time": 0.25, "name": "a"}, {"time": 0.9, "name": "b", "int": 3, "float": 0.5, "string": "x"}]
    },
    "edges": {
      "duration": 1,
      "events": [{"time": 0, "name": "start"}, {"time": 1, "name": "end"}]
    },
    "mixed": {
      "bones": {
        "arm": {
          "rotate": [{"time": 0.2, "value": 10, "curve": "stepped"}, {"time": 0.6, "value": 50}, {"time": 1, "value": 90}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": -4}],
          "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 0.5, "x": 2, "y": 3}]
        }
      },
      "slots": {
        "hand": {
          "attachment": [{"time": 0, "name": "fist"}, {"time": 0.5, "name": "open"}, {"time": 0.8, "name": null}],
          "color": [{"time": 0, "color": "000000"}, {"time": 1, "color": "ffffffff"}]
        }
      }
    },
    "empty": {}
  }
})";

// Parses afresh on each call, so tests share no data. Errors are reported with EXPECT because
// ASSERT cannot be used in a function that returns a value; without data the result is null.
inline std::shared_ptr<const SkeletonData> ArmRig() {
    SkeletonDataLoad load = ParseSkeletonData(kArmRig, "arm.json");
    EXPECT_TRUE(load.errors.empty()) << FormatDataErrors(load.errors);
    return load ? *load : nullptr;
}

}  // namespace sh::test
