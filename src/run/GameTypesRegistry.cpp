/*
 * Fills a type registry with names that lead to C++ types, fields and callable actions. The UI kit
 * goes in first, then a check ends any repeated call, then each folder adds its own types and
 * GamePlay follows with its fields and actions. GamePlay doubles as the marker for that check, so
 * its name must stay the same in both places.
 */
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
    // This sits ahead of the check below, so it runs on every call, even when the rest has already
    // been registered.
    RegisterUiKitTypes(types);           // the screens' animation kit, typing text and joystick
    // GamePlay is registered at the very end, so finding it means an earlier call got through all
    // the folders. If one of the folder functions registered that name itself, a later call would
    // still stop here.
    if (types.Find("GamePlay")) return;  // once per engine
    // Lowest folder first: a type's base is registered before it.
    RegisterCoreTypes(types);
    RegisterServiceTypes(types);
    RegisterRoomTypes(types);
    RegisterMonsterTypes(types);
    RegisterPlayerTypes(types);
    RegisterAudioTypes(types);

    // Fields come in two forms. With two member pointers the value lies inside def, as "startPos"
    // leads to startPos in GamePlayDef; with one it belongs to the component itself, as with
    // "player". Members such as def and player are inherited, not declared in GamePlay. The quoted
    // name is separate from the C++ name, so renaming a member leaves the data's key unchanged,
    // while changing the string breaks data that uses the old one. Actions may differ in
    // signature: Jump takes a bool, LetsGo takes nothing.
    types.Register<GamePlay>("GamePlay")
        .Field("roomGroups", &GamePlay::def, &GamePlayDef::roomGroups)
        .Field("trapRoomGroups", &GamePlay::def, &GamePlayDef::trapRoomGroups)
        .Field("collectedCoinText", &GamePlay::collectedCoinText)
        .Field("startPos", &GamePlay::def, &GamePlayDef::startPos)
        .Field("pathGridWidth", &GamePlay::def, &GamePlayDef::pathGridWidth)
        .Field("pathGridDepth", &GamePlay::def, &GamePlayDef::pathGridDepth)
        .Field("pathGridNodeSize", &GamePlay::def, &GamePlayDef::pathGridNodeSize)
        .Field("spiderTemplate", &GamePlay::def, &GamePlayDef::spiderTemplate)
        .Field("screechTemplate", &GamePlay::def, &GamePlayDef::screechTemplate)
        .Field("rushTemplate", &GamePlay::def, &GamePlayDef::rushTemplate)
        .Field("ambushTemplate", &GamePlay::def, &GamePlayDef::ambushTemplate)
        .Field("eyesTemplate", &GamePlay::def, &GamePlayDef::eyesTemplate)
        .Field("haltTemplate", &GamePlay::def, &GamePlayDef::haltTemplate)
        .Field("seekTemplate", &GamePlay::def, &GamePlayDef::seekTemplate)
        .Field("figureTemplate", &GamePlay::def, &GamePlayDef::figureTemplate)
        .Field("yogiTemplate", &GamePlay::def, &GamePlayDef::yogiTemplate)
        .Field("toiletMonTemplate", &GamePlay::def, &GamePlayDef::toiletMonTemplate)
        .Field("bendyTemplate", &GamePlay::def, &GamePlayDef::bendyTemplate)
        .Field("blackHandTemplate", &GamePlay::def, &GamePlayDef::blackHandTemplate)
        .Field("pickableItemTemplates", &GamePlay::def, &GamePlayDef::pickableItemTemplates)
        .Field("visibleItemTemplates", &GamePlay::def, &GamePlayDef::visibleItemTemplates)
        .Field("hitScreen", &GamePlay::hitScreen)
        .Field("pepsiUI", &GamePlay::pepsiUI)
        .Field("topUI", &GamePlay::topUI)
        .Field("flyCoinTemplate", &GamePlay::def, &GamePlayDef::flyCoinTemplate)
        .Field("weather", &GamePlay::weather)
        .Field("boosterUI", &GamePlay::boosterUI)
        .Field("settingsUI", &GamePlay::settingsUI)
        .Field("playBtn", &GamePlay::playBtn)
        .Field("endGameUI", &GamePlay::endGameUI)
        .Field("OnGameReady", &GamePlay::OnGameReady)
        .Field("ratioY", &GamePlay::def, &GamePlayDef::ratioY)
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
