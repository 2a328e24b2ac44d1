#pragma once
// A headless engine with the loopback sound device, a camera, and small synthetic clips.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace sh::test {

struct AudioWorld {
    TestEngine e;
    AudioSystem& audio = e->AddSystem<AudioSystem>(*e, AudioOptions{.forceLoopback = true});
    GameObject* managerObject = e->scene().CreateGameObject("SoundManager");
    SoundManager* sm = managerObject->AddComponent<SoundManager>();

    AudioWorld() { e->scene().CreateGameObject("camera")->AddComponent<Camera>(); }

    // A quiet tone of `seconds` (long enough to still play during a test unless it says otherwise).
    AudioClipPtr Clip(const std::string& name, float seconds = 5.f, float hz = 220.f) {
        const int rate = 8000;
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] =
                static_cast<std::int16_t>(3000 * std::sin(6.2831853 * hz * static_cast<double>(i) / rate));
        return audio.CreateClip(name, std::move(pcm), rate);
    }
};

}  // namespace sh::test
