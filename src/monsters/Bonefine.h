#pragma once
// The bone fire: a fire on the floor, not a monster. While the player stands in it, it burns them `damage`
// health `hitPerSec` times a second; a hidden or downed player does not burn, and the fire goes out when it
// has killed. Its trigger area is on its own object. It crackles while it burns, heard only near it.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Collider2D;
class Player;

// Tuning of a bone fire, written in its template.
struct BonefineDef {
    float damage = 0;   // health one burn takes (of the player's 100)
    int hitPerSec = 3;  // burns a second, at most; above 0
    // Shown with its crackle when it first burns the player, for players with captions on.
    std::string caption;
    float crackleReach = 6;  // world units: silent beyond
};

class Bonefine : public Component {
public:
    BonefineDef def;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay2D(Collider2D& other) override;

private:
    void Crackle(bool on);

    Ref<Player> player_;  // taken from the run on first use
    float hitDelay_ = 0;  // seconds between burns
    double hitTime_ = 0;  // game time of the next burn allowed
    bool captioned_ = false;
    bool started_ = false;
    Ref<AudioSource> crackle_;  // its looping crackle while it burns
};

}  // namespace sh
