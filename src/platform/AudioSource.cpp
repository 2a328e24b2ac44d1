/*
 * Drives one OpenAL source for its object, or a silent clock of its own when there is none.
 * `source` decides which: when nonzero, OpenAL holds the play state; when zero, emuPlaying,
 * emuPaused and emuTime do. Play and an elapsed delay both end in StartNow, which uses up
 * pendingTime. AL calls act on whichever context is current, so the device is made current ahead
 * of them.
 */
#include "platform/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace sh {

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::Awake() {
    system = engine().GetSystem<AudioSystem>();
    if (!system || !system->device()) return;
    device = system->device();
    device->MakeCurrent();
    // Clears any error left by earlier calls, so the check below reports only on alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        log().Warning("audio: no more sources; " + gameObject().name + " plays silently");
        device.reset();
        return;
    }
    source = s;
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
    alSourcef(source, AL_GAIN, gain);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    // Settings made before the object first woke (an inactive template) carry over.
    if (currentClip) alSourcei(source, AL_BUFFER, static_cast<ALint>(currentClip->buffer()));
    ApplySpatial();
    system->Register(this);
    // Play was called before Awake: the silent clock's position becomes the start offset on the
    // real source.
    if (emuPlaying) {
        pendingTime = emuTime;
        StartNow();
    }
}

// Runs from both OnDestroy and the destructor; the first call clears the fields, so a second does
// nothing. Unregistering comes first, so the system's frame loop keeps no pointer to this object.
void AudioSource::Release() {
    if (system && source) system->Unregister(this);
    if (source && device) {
        device->MakeCurrent();
        ALuint s = source;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
    source = 0;
    device.reset();
    system = nullptr;
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::SetClip(AudioClipPtr c) {
    // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
    Stop();
    currentClip = std::move(c);
    pendingTime = 0;
    if (source) {
        device->MakeCurrent();
        alSourcei(source, AL_BUFFER, currentClip ? static_cast<ALint>(currentClip->buffer()) : 0);
    }
}

void AudioSource::SetVolume(float v) {
    gain = std::clamp(v, 0.f, 1.f);
    if (source) {
        device->MakeCurrent();
        alSourcef(source, AL_GAIN, gain);
    }
}

void AudioSource::SetLoop(bool v) {
    looping = v;
    if (source) {
        device->MakeCurrent();
        alSourcei(source, AL_LOOPING, v ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::SetSpatial(bool v) {
    positioned = v;
    ApplySpatial();
}

void AudioSource::SetMaxDistance(float d) {
    maxDist = std::max(d, 0.001f);
    ApplySpatial();
}

void AudioSource::SetMinDistance(float d) {
    minDist = std::max(d, 0.f);
    ApplySpatial();
}

void AudioSource::ApplySpatial() {
    if (!source) return;
    device->MakeCurrent();
    if (positioned) {
        // Linear clamped model: full volume up to the reference distance, silent at the maximum.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        // The linear model divides by maximum minus reference, so the reference is kept below the
        // maximum: minDist 30 with maxDist 24 gives 23.976.
        alSourcef(source, AL_REFERENCE_DISTANCE, std::min(minDist, maxDist * 0.999f));
        alSourcef(source, AL_MAX_DISTANCE, maxDist);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
        // Forgets the last position so SyncPosition writes even if the object has not moved; flat
        // mode puts the source at the origin.
        lastX = lastY = lastZ = 1e30f;
        SyncPosition();
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    }
}

void AudioSource::SyncPosition() {
    if (!source || !positioned) return;
    Vector3 p = transform().position();
    if (p.x == lastX && p.y == lastY && p.z == lastZ) return;
    lastX = p.x, lastY = p.y, lastZ = p.z;
    device->MakeCurrent();
    // The world is flat: sounds are heard in the camera's plane.
    alSource3f(source, AL_POSITION, p.x, p.y, 0.f);
}

float AudioSource::time() const {
    if (!source) return emuPlaying || emuPaused ? emuTime : pendingTime;
    device->MakeCurrent();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A source that is neither playing nor paused reports where the next Play starts.
    if (state != AL_PLAYING && state != AL_PAUSED) return pendingTime;
    ALfloat t = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSource::SetTime(float seconds) {
    float len = currentClip ? currentClip->length() : 0.f;
    // With no clip the range is empty and the position becomes 0; in a 5 s clip, 7 becomes 5.
    seconds = std::clamp(seconds, 0.f, std::max(0.f, len));
    pendingTime = seconds;
    if (!source) {
        emuTime = seconds;
        return;
    }
    device->MakeCurrent();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) alSourcef(source, AL_SEC_OFFSET, seconds);
}

bool AudioSource::isPlaying() const {
    if (pendingDelay >= 0) return true;
    if (!source) return emuPlaying;
    device->MakeCurrent();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioSource::StartNow() {
    pendingDelay = -1;
    if (!currentClip) return;
    if (!source) {
        emuPlaying = true;
        emuPaused = false;
        emuTime = pendingTime;
        pendingTime = 0;
        return;
    }
    device->MakeCurrent();
    // Playing a paused source would resume it; stopping first makes Play start over.
    alSourceStop(source);
    if (positioned) {
        lastX = lastY = lastZ = 1e30f;
        SyncPosition();
    }
    alSourcePlay(source);
    if (pendingTime > 0) alSourcef(source, AL_SEC_OFFSET, pendingTime);
    pendingTime = 0;
    if (system) system->NoteStart(*this);
}

void AudioSource::Play() {
    StartNow();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        StartNow();
        return;
    }
    if (source) {
        device->MakeCurrent();
        alSourceStop(source);
    }
    emuPlaying = false;
    pendingDelay = seconds;
}

// Also cancels a delayed start. pendingTime is kept, so a position given to SetTime still applies
// to the next Play.
void AudioSource::Stop() {
    pendingDelay = -1;
    emuPlaying = emuPaused = false;
    emuTime = 0;
    if (source) {
        device->MakeCurrent();
        alSourceStop(source);
    }
}

void AudioSource::Pause() {
    if (!source) {
        if (emuPlaying) emuPlaying = false, emuPaused = true;
        return;
    }
    device->MakeCurrent();
    alSourcePause(source);
}

void AudioSource::UnPause() {
    if (!source) {
        if (emuPaused) emuPlaying = true, emuPaused = false;
        return;
    }
    device->MakeCurrent();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // alSourcePlay restarts a playing source from the beginning, so only a paused one is resumed.
    if (state == AL_PAUSED) alSourcePlay(source);
}

void AudioSource::CopySettingsFrom(const AudioSource& o) {
    SetVolume(o.gain);
    SetLoop(o.looping);
    // Assigned directly, as the other source's setters already limited them; SetSpatial then
    // passes them on through ApplySpatial.
    minDist = o.minDist;
    maxDist = o.maxDist;
    SetSpatial(o.positioned);
}

void AudioSource::Update() {
    float dt = engine().time().unscaledDeltaTime();
    if (pendingDelay >= 0) {
        pendingDelay -= dt;
        // A delay of 0.05 s at 0.016 s a frame runs 0.034, 0.018, 0.002, -0.014 and starts on the
        // fourth update.
        if (pendingDelay <= 0) StartNow();
        return;
    }
    if (!source && emuPlaying && currentClip) {
        emuTime += dt;
        float len = currentClip->length();
        if (emuTime >= len) {
            // A looping 2 s clip at 2.03 wraps to 0.03, keeping the overshoot; the length check
            // keeps fmod from a zero divisor.
            if (looping && len > 0)
                emuTime = std::fmod(emuTime, len);
            else
                emuPlaying = false, emuTime = 0;
        }
    }
}

}  // namespace sh
