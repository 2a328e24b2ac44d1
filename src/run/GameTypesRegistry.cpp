#include "run/GameTypesRegistry.h"

#include "audio/AudioTypesRegistry.h"
#include "core/CoreTypesRegistry.h"
#include "monsters/MonsterTypesRegistry.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/TypeRegistry.h"
#include "player/Player.h"
#include "player/PlayerTypesRegistry.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/RoomTypesRegistry.h"
#include "run/GamePlay.h"
#include "services/ServiceHooks.h"
#include "ui/UiTypesRegistry.h"

namespace sh {

void RegisterGameTypes(TypeRegistry& types) {
    RegisterUiKitTypes(types);           // the screens' animation kit, typing text and joystick
    if (types.Find("GamePlay")) return;  // once per engine
    // Lowest folder first: a type's base is registered before it.
    RegisterCoreTypes(types);
    RegisterServiceTypes(types);
    RegisterRoomTypes(types);
    RegisterMonsterTypes(types);
    RegisterPlayerTypes(types);
    RegisterAudioTypes(types);

    types.Register<GamePlay>("GamePlay")
        .Field("roomGroups", &GamePlay::roomGroups)
        .Field("trapRoomGroups", &GamePlay::trapRoomGroups)
        .Field("collectedCoinText", &GamePlay::collectedCoinText)
        .Field("startPos", &GamePlay::startPos)
        .Field("pathGridWidth", &GamePlay::pathGridWidth)
        .Field("pathGridDepth", &GamePlay::pathGridDepth)
        .Field("pathGridNodeSize", &GamePlay::pathGridNodeSize)
        .Field("spiderTemplate", &GamePlay::spiderTemplate)
        .Field("screechTemplate", &GamePlay::screechTemplate)
        .Field("rushTemplate", &GamePlay::rushTemplate)
        .Field("ambushTemplate", &GamePlay::ambushTemplate)
        .Field("eyesTemplate", &GamePlay::eyesTemplate)
        .Field("haltTemplate", &GamePlay::haltTemplate)
        .Field("seekTemplate", &GamePlay::seekTemplate)
        .Field("figureTemplate", &GamePlay::figureTemplate)
        .Field("yogiTemplate", &GamePlay::yogiTemplate)
        .Field("toiletMonTemplate", &GamePlay::toiletMonTemplate)
        .Field("bendyTemplate", &GamePlay::bendyTemplate)
        .Field("blackHandTemplate", &GamePlay::blackHandTemplate)
        .Field("pickableItemTemplates", &GamePlay::pickableItemTemplates)
        .Field("visibleItemTemplates", &GamePlay::visibleItemTemplates)
        .Field("hitScreen", &GamePlay::hitScreen)
        .Field("pepsiUI", &GamePlay::pepsiUI)
        .Field("topUI", &GamePlay::topUI)
        .Field("flyCoinTemplate", &GamePlay::flyCoinTemplate)
        .Field("weather", &GamePlay::weather)
        .Field("boosterUI", &GamePlay::boosterUI)
        .Field("settingsUI", &GamePlay::settingsUI)
        .Field("playBtn", &GamePlay::playBtn)
        .Field("endGameUI", &GamePlay::endGameUI)
        .Field("OnGameReady", &GamePlay::OnGameReady)
        .Field("ratioY", &GamePlay::ratioY)
        .Field("notifiItemManager", &GamePlay::notifiItemManager)
        .Field("jackJC", &GamePlay::jackJC)
        .Field("player", &GamePlay::player)
        .Action("LetsGo", &GamePlay::LetsGo)
        .Action("Replay", &GamePlay::Replay)
        .Action("GoHome", &GamePlay::GoHome)
        .Action("_Interact", &GamePlay::_Interact)
        .Action("_OpenSetting", &GamePlay::_OpenSetting)
        .Action("Jump", &GamePlay::Jump)
        .Action("IDemandNoInterAds", &GamePlay::IDemandNoInterAds);
}

}  // namespace sh
