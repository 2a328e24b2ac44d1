/*
 * Manages the lifetime of the OpenAL device and of each clip's buffer. Clips share the device, so
 * it closes only after the last holder lets go, and they make its context current before touching
 * a buffer.
 */
#include "platform/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace sh {

AudioDevice::~AudioDevice() {
    auto* ctx = static_cast<ALCcontext*>(context);
    // A context must not be current while it is destroyed.
    if (alcGetCurrentContext() == ctx) alcMakeContextCurrent(nullptr);
    if (ctx) alcDestroyContext(ctx);
    if (device) alcCloseDevice(static_cast<ALCdevice*>(device));
}

void AudioDevice::MakeCurrent() const {
    auto* ctx = static_cast<ALCcontext*>(context);
    if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency,
                     std::shared_ptr<AudioDevice> dev)
    : clipName(std::move(name)), pcm(std::move(samples)), rate(frequency), device(std::move(dev)) {
    if (!device || pcm.empty()) return;
    device->MakeCurrent();
    ALuint b = 0;
    // Clears any older error, so the check below speaks only for alGenBuffers.
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return;
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return;
    }
    alBuffer = b;
}

AudioClip::~AudioClip() {
    if (alBuffer && device) {
        device->MakeCurrent();
        ALuint b = alBuffer;
        alDeleteBuffers(1, &b);
    }
}

}  // namespace sh
