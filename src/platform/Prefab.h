#pragma once
// A template from which Instantiate builds a new object tree: a name and a function that fills the root.
#include <functional>
#include <string>

namespace sh {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool activeAtStart = true;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace sh
