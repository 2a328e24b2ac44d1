#pragma once
// Plays one animation at a time (track 0) on a rig: advances its clock, fires its named events and its
// completion, and poses a skeleton at the current time. Setting a new animation replaces the old at once.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/SkeletonData.h"

namespace sh {

class Log;
class Skeleton;

// One animation set on the track. Callers keep the shared pointer as long as they like; once replaced the
// entry stops advancing and raises nothing more.
class TrackEntry {
public:
    // Null for the inert entry returned for an unknown animation name.
    const AnimationData* animation() const { return anim; }
    const std::string& animationName() const { return name; }
    // Still the one playing on its track.
    bool isCurrent() const { return current; }

    bool loop = false;
    // Multiplies the animation clock (not the start delay); negative values count as 0.
    float timeScale = 1;
    // Seconds of the owner's clock to wait before the animation starts; it shows its first frame meanwhile.
    float delay = 0;
    // Seconds of animation played since the start (after the delay, times timeScale); keeps growing past
    // the end and across loops.
    float trackTime = 0;
    // Time within the animation: trackTime wrapped into the loop, or held at the end.
    float animationTime() const;
    // Ends reached: 1 at the end of a one-shot animation, one per finished loop otherwise.
    int completions() const { return completionCount; }
    bool isComplete() const { return completionCount > 0; }

    // Raised at the end of a one-shot animation and at the end of every loop.
    Event<TrackEntry&> onComplete;
    // Raised when the track time passes an event key of the animation.
    Event<TrackEntry&, const EventKey&> onEvent;

private:
    friend class AnimationState;
    const AnimationData* anim = nullptr;
    std::string name;
    float delayElapsed = 0;
    bool started = false, current = false;
    int completionCount = 0;
};

class AnimationState {
public:
    // `log` (may be null) receives the unknown-animation lines.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data, Log* log = nullptr);

    // Replaces what plays on track 0 and starts the new animation from its beginning. An unknown name logs a
    // line, keeps the current animation playing, and returns an inert entry that never plays.
    std::shared_ptr<TrackEntry> SetAnimation(std::string_view animationName, bool loop);
    // Null when nothing was set.
    const std::shared_ptr<TrackEntry>& current() const { return currentEntry; }
    void ClearTrack();

    // Advances the current entry by `seconds` (already scaled by the owner's clock and time scale), firing
    // its events and completions in time order. Handlers may set another animation: the old entry then stops.
    void Update(float seconds);
    // Resets `skeleton` to its setup pose and poses it at the current entry's time. Bones' world transforms
    // are left to the caller (Skeleton::UpdateWorldTransform).
    void Apply(Skeleton& skeleton) const;

    const SkeletonData& data() const { return *dataValue; }

    // Every event and completion of every entry, after the entry's own handlers.
    Event<TrackEntry&, const EventKey&> onEvent;
    Event<TrackEntry&> onComplete;

private:
    bool FireEvent(TrackEntry& entry, const EventKey& key);
    bool FireComplete(TrackEntry& entry);

    std::shared_ptr<const SkeletonData> dataValue;
    Log* log;
    std::shared_ptr<TrackEntry> currentEntry;
};

}  // namespace sh
