#pragma once
// The watching eyes: they float at one spot of their room, bobbing between the floor and the wall, with a
// scanning drone. A player inside the box of their stare (the dead ray, in front of them) who faces the way
// they face is hurt every 0.24 s. They never move from their spot nor leave their room.
#include "monsters/MonState.h"
#include "monsters/Monster.h"
#include "platform/Ref.h"

namespace sh {

class AudioSource;
class Eyes;
class GameObject;

class AppearState_Eyes : public MonState {
public:
    using MonState::MonState;

protected:
    void OnEnter() override;
};

class IdleState_Eyes : public MonIdleState {
public:
    IdleState_Eyes(MonsterStateMachine& machine, Eyes& eyes, Player* player);
    float currentY = 0, targetY = 0, upDir = 1, speedRatio = 1;
    Eyes& eyes;

    // Turns the bob round: up to a new height in the top part of the range, or down to the floor.
    void changeDir();

protected:
    void OnEnter() override;
    void Step() override;
};

// Tuning of the watching eyes, written in their template.
struct EyesDef {
    float hitEvery = 0.24f;      // seconds between two blows of the stare
    float hearingDistance = 40;  // world units the drone carries
    float bobLowest = 0;         // world units above their spot: the bottom of the bob
    float bobHighest = 5;        // world units above their spot: the top of the bob
};

class Eyes : public Monster {
public:
    EyesDef def;
    // Parts of the template (level data): its position is the centre of the stare's box, its local scale
    // the box's size.
    Ref<GameObject> deadRay;

    // The drone while it sounds, else null.
    AudioSource* drone() const { return audioSource_.get(); }

    // Keeps the drone playing at the eyes while they are active (and tries again when it did not start).
    void CheckSound();
    // Every frame: at most once per def.hitEvery, hurts a player in the stare who faces their way.
    void Scanning();

    void Awake() override;
    void SetRoom(Room& room) override;
    void WakeUp() override;
    void Disable() override;
    void Destroy() override;

    std::unique_ptr<MonState> GetAppearState(Player* p) override;
    std::unique_ptr<MonIdleState> GetIdleState(Player* p) override;

private:
    double nextTime_ = 0;  // game time of the next scan
    Ref<AudioSource> audioSource_;
};

}  // namespace sh
