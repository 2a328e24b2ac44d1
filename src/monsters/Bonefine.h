#pragma once
// The bone fire: a fire on the floor, not a monster. While the player stands in it, it burns them `damage`
// health `hitPerSec` times a second; a hidden or downed player does not burn, and the fire goes out when it
// has killed. Its trigger area is on its own object. It crackles while it burns, heard only near it.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Collider2D;
class Player;

class Bonefine : public Component {
public:
    // Level data.
    float damage = 0;   // health one burn takes (of the player's 100)
    int hitPerSec = 3;  // burns a second, at most; above 0
    // Shown with its crackle when it first burns the player, for players with captions on.
    std::string caption;
    float crackleReach = 6;  // world units: silent beyond

    // Run time.
    Ref<Player> player;  // taken from the run on first use
    float hitDelay = 0;  // seconds between burns
    double hitTime = 0;  // game time of the next burn allowed

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay2D(Collider2D& other) override;

private:
    void Crackle(bool on);
    bool captioned = false;
    bool started = false;
    Ref<AudioSource> crackle;
};

}  // namespace sh
