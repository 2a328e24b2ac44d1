/*
 * Keeps one current entry and moves its clock in Update, firing the event keys and loop ends that
 * lie after the old time and up to the new one. Handlers may replace or clear the entry in the
 * middle of this; the entry's current flag records it, and both Fire methods report it so that
 * Update stops at once. Apply only reads the resulting time and changes no playback state.
 */
#include "platform/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Skeleton.h"

namespace sh {

namespace {
// A frame that spans more loops than this (a tiny animation, a huge step) fires only the last ones.
constexpr double kMaxLoopsPerUpdate = 64;
}  // namespace

// A duration of 0 returns early, which keeps fmod from dividing by zero. With a duration of 1, a
// track time of 2.5 gives 0.5 when looping and 1 when not.
float TrackEntry::animationTime() const {
    if (!anim) return 0;
    float d = anim->duration;
    if (d <= 0) return 0;
    if (!loop) return std::min(trackTime, d);
    return std::fmod(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, Log* logSink)
    : dataValue(std::move(data)), log(logSink) {}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(std::string_view animationName, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->name = std::string(animationName);
    entry->loop = loop;
    entry->anim = dataValue->FindAnimation(animationName);
    if (!entry->anim) {
        if (log)
            log->Warning(dataValue->file + ": no animation named '" + entry->name + "'" +
                         (currentEntry ? "; '" + currentEntry->name + "' keeps playing" : std::string()));
        return entry;
    }
    if (currentEntry) currentEntry->current = false;
    entry->current = true;
    currentEntry = entry;
    return entry;
}

void AnimationState::ClearTrack() {
    if (currentEntry) currentEntry->current = false;
    currentEntry.reset();
}

bool AnimationState::FireEvent(TrackEntry& entry, const EventKey& key) {
    entry.onEvent.Invoke(entry, key);
    if (!entry.current) return false;
    onEvent.Invoke(entry, key);
    return entry.current;
}

// The count goes up before the handlers run, so completions() already includes this end when they
// ask.
bool AnimationState::FireComplete(TrackEntry& entry) {
    ++entry.completionCount;
    entry.onComplete.Invoke(entry);
    if (!entry.current) return false;
    onComplete.Invoke(entry);
    return entry.current;
}

void AnimationState::Update(float seconds) {
    if (!currentEntry || !(seconds >= 0)) return;  // also refuses NaN
    // Handlers may replace the entry; keep this one alive until we are done with it.
    std::shared_ptr<TrackEntry> keep = currentEntry;
    TrackEntry& e = *keep;
    if (e.delayElapsed < e.delay) {
        e.delayElapsed += seconds;
        if (e.delayElapsed < e.delay) return;
        // Time left over from the delay goes to the animation: 0.4 of 0.5 waited and a step of 0.2
        // leave 0.1 to play.
        seconds = e.delayElapsed - e.delay;
    }
    float step = seconds * e.timeScale;
    if (!(step >= 0) || !std::isfinite(step)) step = 0;
    // The first step after the start includes time 0, so keys at 0 fire once.
    float from = e.started ? e.trackTime : -1.f;
    float to = e.trackTime + step;
    bool first = !e.started;
    e.started = true;
    e.trackTime = to;
    const AnimationData& anim = *e.anim;
    float d = anim.duration;

    // An animation without length fires all its keys and completes once, on its first update, even
    // when set to loop.
    if (d <= 0) {
        if (!first) return;
        for (const auto& key : anim.events)
            if (!FireEvent(e, key)) return;
        FireComplete(e);
        return;
    }
    if (!e.loop) {
        for (const auto& key : anim.events)
            if (key.time > from && key.time <= to && !FireEvent(e, key)) return;
        // The clock runs on past the end, so testing that it was before d makes the completion
        // fire only once.
        if (from < d && d <= to) FireComplete(e);
        return;
    }
    double lastLoop = std::floor(static_cast<double>(to) / d);
    double firstLoop =
        std::max(std::floor(std::max(from, 0.f) / static_cast<double>(d)), lastLoop - kMaxLoopsPerUpdate);
    // Counted, not stepped by k += 1: at huge track times adding 1 no longer changes a double.
    const int passes = static_cast<int>(lastLoop - firstLoop);
    // With d = 1, going from 0.8 to 2.3 visits loops 0, 1 and 2: keys after 0.8, the end at 1, all
    // of loop 1, the end at 2, then keys up to 0.3.
    for (int i = 0; i <= passes; ++i) {
        double base = (firstLoop + i) * d;
        for (const auto& key : anim.events) {
            double t = base + key.time;
            if (t > from && t <= to && !FireEvent(e, key)) return;
        }
        double end = base + d;
        if (end > from && end <= to && !FireComplete(e)) return;
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    if (currentEntry && currentEntry->anim)
        currentEntry->anim->Apply(skeleton, currentEntry->animationTime());
}

}  // namespace sh
