/*
 * Publishes the audio components to the type registry under string names, so that fields can be
 * set and actions called by name. The strings are what outside data refers to: a C++ member can be
 * renamed as long as its string stays, while a changed string no longer matches that data.
 */
#include "audio/AudioTypesRegistry.h"

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "audio/SoundTrigger.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterAudioTypes(TypeRegistry& types) {
    // The clips of the manager and of the music are the game data's (its "music" part).
    types.Register<SoundManager>("SoundManager")
        .Field("maxMusicVolume", &SoundManager::maxMusicVolume)
        .Field("originAS", &SoundManager::originAS)
        .Action("PlayHomeMusic", &SoundManager::PlayHomeMusic)
        .Action("StopBGMusics", &SoundManager::StopBGMusics)
        .Action("PlayBtnClick", &SoundManager::PlayBtnClick)
        .Action("ClearLoopSfxs", &SoundManager::ClearLoopSfxs);
    types.Register<BackgroundMusic>("BackgroundMusic")
        .Action("PlayRandomBGMusic", &BackgroundMusic::PlayRandomBGMusic)
        .Action("PlayChaseMusic", &BackgroundMusic::PlayChaseMusic)
        .Action("EndMusic", &BackgroundMusic::EndMusic);
    // Here "clip" is bound to SetClipName, whereas the other fields are bound to the members of
    // the same name.
    types.Register<SoundTrigger>("SoundTrigger")
        .Field("is3d", &SoundTrigger::is3d)
        .Field("clip", &SoundTrigger::SetClipName)
        .Field("getScared", &SoundTrigger::getScared)
        .Field("soundPos", &SoundTrigger::soundPos)
        .Action("Trigger", &SoundTrigger::Trigger);
}

}  // namespace sh
