#pragma once
// Saved state of one light switch of a room.

namespace sh {

class LightSwitcherStatus {
public:
    bool switched = false;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(switched);
    }
};

}  // namespace sh
