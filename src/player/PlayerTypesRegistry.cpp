/*
 * Ties the names used in level data to the members of the player's components. Each type is
 * registered under a string, its fields point at members of the component or of its `def` struct,
 * and two player methods are offered as actions. The strings stand apart from the C++ names:
 * renaming a member leaves the data valid, while changing a string cuts off data that uses it.
 */
#include "player/PlayerTypesRegistry.h"

#include "platform/Button.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/Light2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/TypeRegistry.h"
#include "player/FlashLight.h"
#include "player/InputManager.h"
#include "player/Player.h"
#include "player/PlayerHud.h"
#include "player/StateMachine.h"
#include "rooms/TriggerRelay.h"

namespace sh {

// Only TriggerRelay is looked up first, so it may already be registered elsewhere. The other four
// types are registered without that check, so this is meant to run once per registry.
void RegisterPlayerTypes(TypeRegistry& types) {
    // A field with two member pointers goes into the nested struct, so "movementSpeed" ends up in
    // def.movementSpeed, while "col" is set on the component itself.
    types.Register<Player>("Player")
        .Field("movementSpeed", &Player::def, &PlayerDef::movementSpeed)
        .Field("lungCapacity", &Player::def, &PlayerDef::lungCapacity)
        .Field("bodyRadius", &Player::def, &PlayerDef::bodyRadius)
        .Field("skinWidth", &Player::def, &PlayerDef::skinWidth)
        .Field("tiltAngle", &Player::def, &PlayerDef::tiltAngle)
        .Field("originColSize", &Player::def, &PlayerDef::originColSize)
        .Field("boxSize", &Player::def, &PlayerDef::boxSize)
        .Field("col", &Player::col)
        .Field("graphic", &Player::graphic)
        .Field("aura", &Player::aura)
        .Field("hand", &Player::hand)
        .Field("carryAnchor", &Player::carryAnchor)
        .Field("lungIcon", &Player::lungIcon)
        .Field("flashLight", &Player::flashLight)
        .Field("bloodPuddle", &Player::bloodPuddle)
        .Field("maxHealth", &Player::def, &PlayerDef::maxHealth)
        .Field("rootPos", &Player::def, &PlayerDef::rootPos)
        .Field("hitBox", &Player::def, &PlayerDef::hitBox)
        .Field("stateMachine", &Player::stateMachine)
        .Action("Interact", &Player::Interact)
        .Action("Revive", &Player::Revive);
    // "inputManager" may stay empty in the data; WakeUp then searches the scene for one.
    types.Register<StateMachine>("StateMachine")
        .Field("inputManager", &StateMachine::inputManager)
        .Field("skeleton", &StateMachine::skeleton)
        .Field("headoffSkeleton", &StateMachine::headoffSkeleton);
    // The spelling "batery" is part of the keys, so it has to change in the data and here
    // together.
    types.Register<FlashLight>("FlashLight")
        .Field("bateryVisualFullSize", &FlashLight::def, &FlashLightDef::bateryVisualFullSize)
        .Field("beamLight", &FlashLight::beamLight)
        .Field("flashLightSR", &FlashLight::flashLightSR)
        .Field("baterySR", &FlashLight::baterySR)
        .Field("root", &FlashLight::root)
        .Field("bateryOutlineSR", &FlashLight::bateryOutlineSR);
    // Door triggers reach the doors through it (the player walks into them).
    if (!types.Find("TriggerRelay")) types.Register<TriggerRelay>("TriggerRelay");
    // Only the tint lives in `def`; the other fields are references held by the HUD itself.
    types.Register<PlayerHud>("PlayerHud")
        .Field("interactBtn", &PlayerHud::interactBtn)
        .Field("jumpInBtn", &PlayerHud::jumpInBtn)
        .Field("rewardBtn", &PlayerHud::rewardBtn)
        .Field("flashLightBtn", &PlayerHud::flashLightBtn)
        .Field("healthBar", &PlayerHud::healthBar)
        .Field("batteryBar", &PlayerHud::batteryBar)
        .Field("playBtn", &PlayerHud::playBtn)
        .Field("playText", &PlayerHud::playText)
        .Field("topUI", &PlayerHud::topUI)
        .Field("emptyTint", &PlayerHud::def, &PlayerHudDef::emptyTint);
}

}  // namespace sh
