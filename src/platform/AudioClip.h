#pragma once
// A sound held in memory: 16-bit mono PCM, uploaded once into an OpenAL buffer when a device is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sh {

// The open OpenAL device and context, shared by the system, every clip and every source so that buffers
// and sources are released before the device closes, whatever order the owners die in.
class AudioDevice {
public:
    AudioDevice(void* device, void* context, bool loopback, int frequency)
        : device(device), context(context), loopback(loopback), frequency(frequency) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Makes this device's context the current one (several engines may live in one process).
    void MakeCurrent() const;

    void* device;   // ALCdevice*
    void* context;  // ALCcontext*
    bool loopback;
    int frequency;  // mixing rate, Hz
};

class AudioClip {
public:
    // Uploads the samples when `device` is given; without one the clip still knows its samples and length.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency,
              std::shared_ptr<AudioDevice> device);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    const std::vector<std::int16_t>& samples() const { return pcm; }
    // Seconds.
    float length() const { return rate > 0 ? static_cast<float>(pcm.size()) / rate : 0.f; }
    // The OpenAL buffer, 0 without a device.
    unsigned buffer() const { return alBuffer; }

private:
    std::string clipName;
    std::vector<std::int16_t> pcm;
    int rate;
    std::shared_ptr<AudioDevice> device;
    unsigned alBuffer = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sh
