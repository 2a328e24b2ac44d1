#pragma once
// Small helpers used across the game: number signs and the search for a component up the hierarchy.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sh {

class Extension {
public:
    // Sign ("-" for negatives), then the absolute value in decimal padded with leading zeros to
    // `stringlength` digits (the sign is not counted); longer numbers are kept whole. (7, 3) gives "007".
    static std::string ConvertToStt(int number, int stringlength);

    // The first T on the component's own object, else on its parent, its parent's parent and so on; null
    // when `component` is null or nothing is found.
    template <class T>
    static T* GetTInParent(const Component* component) {
        if (!component || !component->alive()) return nullptr;
        return component->gameObject().GetComponentInParent<T>();
    }
};

}  // namespace sh
