#pragma once
// Saved state of one light bulb of a room.

namespace sh {

class LightBulbStatus {
public:
    bool circuitBreak = false;
    bool on = false;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(circuitBreak, on);
    }
};

}  // namespace sh
