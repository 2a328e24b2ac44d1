/*
 * Ties the names used in level data to the C++ types, fields and methods of the room components.
 * RegisterRoomTypes gives the registry one chain per type: Field binds a data key to a member,
 * Action names a method that level events can call, and a second name passed to Register is the
 * base type whose keys apply as well. Each base named here is registered above the types built on
 * it. The strings are the contract with the level files: a member can be renamed in C++ as long as
 * its key stays.
 */
#include "rooms/RoomTypesRegistry.h"

#include "core/RoomGroup.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/Light2D.h"
#include "platform/RectTransform.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/TypeRegistry.h"
#include "platform/WorldText.h"
#include "rooms/BackwardDoor.h"
#include "rooms/BookCase.h"
#include "rooms/Door.h"
#include "rooms/ElevatorControlPanel.h"
#include "rooms/EventTrigger.h"
#include "rooms/Furniture.h"
#include "rooms/HideCabinet.h"
#include "rooms/HideView.h"
#include "rooms/LightBulb.h"
#include "rooms/LightTrigger.h"
#include "rooms/LockPart.h"
#include "rooms/MonsterBase.h"
#include "rooms/NotifiItemManager.h"
#include "rooms/PickableItem.h"
#include "rooms/PropTypesRegistry.h"
#include "rooms/Room.h"
#include "rooms/RoomMonsterTrigger.h"
#include "rooms/RoomScreens.h"
#include "rooms/Switcher.h"
#include "rooms/Switcher_Light.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "rooms/Weather.h"
#include "rooms/Windows.h"

namespace sh {

void RegisterRoomTypes(TypeRegistry& types) {
    // Doors, lock parts, cabinets, tables and visible items name this type as their base, so its
    // keys are usable on them too; the Table check further down relies on that for maxItemContain.
    // A key with two member pointers goes through the type's def struct, here furnitureDef, to the
    // field inside it.
    types.Register<Furniture>("Furniture")
        .Field("maxItemContain", &Furniture::furnitureDef, &FurnitureDef::maxItemContain)
        .Field("noticeDistance", &Furniture::furnitureDef, &FurnitureDef::noticeDistance)
        .Field("ignoreAutoScale", &Furniture::furnitureDef, &FurnitureDef::ignoreAutoScale)
        .Field("interactSide", &Furniture::furnitureDef, &FurnitureDef::interactSide)
        .Field("interactType", &Furniture::furnitureDef, &FurnitureDef::interactType)
        .Field("graphics", &Furniture::graphics)
        .Action("Uninteract", &Furniture::Uninteract);

    // The key frontAnchor fills the member _frontAnchor, so a search for the key alone misses its
    // uses. Level events can call Unlock on the door itself, beside the room's own UnlockDoor.
    types.Register<Door>("Door", "Furniture")
        .Field("ignoreEditorSet", &Door::def, &DoorDef::ignoreEditorSet)
        .Field("isWoodDoor", &Door::def, &DoorDef::isWoodDoor)
        .Field("locked", &Door::def, &DoorDef::locked)
        .Field("woodDoor", &Door::woodDoor)
        .Field("lockObj", &Door::lockObj)
        .Field("plateObj", &Door::plateObj)
        .Field("animScale", &Door::def, &DoorDef::animScale)
        .Field("skeleton", &Door::skeleton)
        .Field("exitPivot", &Door::exitPivot)
        .Field("frontAnchor", &Door::_frontAnchor)
        .Field("roomText", &Door::roomText)
        .Field("tutText", &Door::tutText)
        .Field("trigger", &Door::trigger)
        .Field("goThroughEvt", &Door::goThroughEvt)
        .Action("Unlock", &Door::Unlock);
    // The key exitPitvot is spelled like its member; exitPivot, the key Door uses, does not match
    // here.
    types.Register<BackwardDoor>("BackwardDoor", "Furniture")
        .Field("enterPivot", &BackwardDoor::enterPivot)
        .Field("exitPitvot", &BackwardDoor::exitPitvot)
        .Field("trigger", &BackwardDoor::trigger)
        .Field("locked", &BackwardDoor::def, &BackwardDoorDef::locked)
        .Action("Lock", &BackwardDoor::Lock);
    types.Register<TrapDoor>("TrapDoor", "Furniture")
        .Field("trapGroupId", &TrapDoor::def, &TrapDoorDef::trapGroupId)
        .Field("plateObj", &TrapDoor::plateObj)
        .Field("maskObj", &TrapDoor::maskObj)
        .Field("behindAnchor", &TrapDoor::behindAnchor)
        .Field("frontAnchor", &TrapDoor::frontAnchor)
        .Field("trigger", &TrapDoor::trigger);
    types.Register<LockPart>("LockPart", "Furniture")
        .Field("keyType", &LockPart::keyType)
        .Field("placeParent", &LockPart::placeParent)
        .Field("onInstallEvt", &LockPart::onInstallEvt);
    // With LockPart as base, a lever takes keyType, placeParent and onInstallEvt besides its own
    // keys. closeObj shows while the lever is unthrown, openObj once it is thrown; onSwitchEvt
    // fires at the throw, a second before the room is asked to unlock its door.
    types.Register<Switcher>("Switcher", "LockPart")
        .Field("closeObj", &Switcher::closeObj)
        .Field("openObj", &Switcher::openObj)
        .Field("onSwitchEvt", &Switcher::onSwitchEvt);
    types.Register<ElevatorControlPanel>("ElevatorControlPanel")
        .Field("busyObj", &ElevatorControlPanel::busyObj)
        .Field("readyObj", &ElevatorControlPanel::readyObj)
        .Field("onReadyEvt", &ElevatorControlPanel::onReadyEvt)
        .Field("onOpenedEvt", &ElevatorControlPanel::onOpenedEvt)
        .Action("_Ready", &ElevatorControlPanel::_Ready)
        .Action("Restart", &ElevatorControlPanel::Restart);
    types.Register<BookCase>("BookCase", "Furniture").Field("notifiAnchor", &BookCase::notifiAnchor);
    types.Register<Windows>("Windows", "Furniture")
        .Field("outsideNormalColor", &Windows::outsideNormalColor)
        .Field("windowsLightNormalColor", &Windows::windowsLightNormalColor)
        .Field("outsideSR", &Windows::outsideSR)
        .Field("windowsLight", &Windows::windowsLight)
        .Field("floorLights", &Windows::floorLights);
    types.Register<HideCabinet>("HideCabinet", "Furniture")
        .Field("hasJackInside", &HideCabinet::hasJackInside)
        .Field("maxHideDuration", &HideCabinet::maxHideDuration)
        .Field("dongObj", &HideCabinet::dongObj)
        .Field("moObj", &HideCabinet::moObj)
        .Field("moToangObj", &HideCabinet::moToangObj)
        .Field("skeleton", &HideCabinet::skeleton)
        .Field("notifiAnchor", &HideCabinet::notifiAnchor)
        .Field("jackObj", &HideCabinet::jackObj)
        .Field("onInteractEvt", &HideCabinet::onInteractEvt);
    RegisterPropTypes(types);
    types.Register<HideView>("HideView").Field("view", &HideView::view).Field("airBar", &HideView::airBar);
    types.Register<VisibleItem>("VisibleItem", "Furniture")
        .Field("avatar", &VisibleItem::avatar)
        .Field("col", &VisibleItem::col)
        .Field("onTakenEvt", &VisibleItem::onTakenEvt);
    // These two add no keys to those of VisibleItem and Furniture; they are listed so that level
    // data can name the exact type.
    types.Register<VisibleFlashlight>("VisibleFlashlight", "VisibleItem");
    types.Register<VisibleVitaminBottle>("VisibleVitaminBottle", "VisibleItem");
    types.Register<Puller>("Puller").Field("pullObj", &Puller::pullObj);
    types.Register<Table>("Table", "Furniture")
        .Field("spidersInside", &Table::def, &TableDef::spidersInside)
        .Field("pullers", &Table::pullers)
        .Field("onInteractEvt", &Table::onInteractEvt)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // The check reads the raw JSON, and contains comes first because operator[] on a const
            // nlohmann::json must not be given a missing key. A missing or non-integer capacity
            // counts as 0, which passes with any number of drawers.
            const int capacity = f.contains("maxItemContain") && f["maxItemContain"].is_number_integer()
                                     ? f["maxItemContain"].get<int>()
                                     : 0;
            // Only array entries count; a missing key or another JSON type gives 0 drawers, so
            // maxItemContain 1 without pullers is reported.
            const auto drawers = f.contains("pullers") && f["pullers"].is_array() ? f["pullers"].size() : 0;
            // Equal counts pass: 2 items with 2 drawers add no error, while 3 items with 2 drawers
            // add one at .maxItemContain. The cast keeps the comparison signed; unsigned, a
            // capacity of -1 would turn into a huge number and be reported.
            if (capacity > static_cast<int>(drawers))
                errors.push_back(where.At(".maxItemContain", std::to_string(capacity) + " items but only " +
                                                                 std::to_string(drawers) +
                                                                 " drawer(s) to hold them"));
        });
    types.Register<PickableItem>("PickableItem")
        .Field("itemType", &PickableItem::itemType)
        .Field("spriteRenderer", &PickableItem::spriteRenderer)
        .Field("displayName", &PickableItem::displayName);
    types.Register<LightBulb>("LightBulb")
        .Field("initOn", &LightBulb::initOn)
        .Field("onSpr", &LightBulb::onSpr)
        .Field("offSpr", &LightBulb::offSpr)
        .Field("lightBulbSR", &LightBulb::lightBulbSR)
        .Field("dust", &LightBulb::dust)
        .Field("lightSource", &LightBulb::lightSource)
        .Field("fadeSpeed", &LightBulb::fadeSpeed)
        .Field("glow", &LightBulb::glow);
    types.Register<LightTrigger>("LightTrigger").Field("flashCount", &LightTrigger::flashCount);
    types.Register<EventTrigger>("EventTrigger").Field("evt", &EventTrigger::evt);
    types.Register<Weather>("Weather").Action("Restart", &Weather::Restart);
    // With lightOnTrigger true, walking in lights the bulb and leaving puts it out; false swaps
    // the two. With switchOnlyOnce the first entry is final. The saved status has no key, since it
    // arrives through Init.
    types.Register<Switcher_Light>("Switcher_Light")
        .Field("connectedLightBulb", &Switcher_Light::connectedLightBulb)
        .Field("lightOnTrigger", &Switcher_Light::lightOnTrigger)
        .Field("switchOnlyOnce", &Switcher_Light::switchOnlyOnce);
    // What rooms hold and doors pass; monsters/ registers the kinds on it.
    types.Register<MonsterBase>("MonsterBase").Field("monsterType", &MonsterBase::monsterType);
    // No keys are needed: Awake looks for the room among the parents, so the trigger has to sit
    // under the room's object.
    types.Register<RoomMonsterTrigger>("RoomMonsterTrigger");
    types.Register<NotifiItemManager>("NotifiItemManager")
        .Field("interactBtn", &NotifiItemManager::interactBtn)
        .Field("jumpInBtn", &NotifiItemManager::jumpInBtn)
        .Field("rewardBtn", &NotifiItemManager::rewardBtn)
        .Field("notifiObj", &NotifiItemManager::notifiObj)
        .Field("pickupList", &NotifiItemManager::pickupList)
        .Field("pickupNotice", &NotifiItemManager::pickupNotice)
        .Field("pickupTime", &NotifiItemManager::pickupTime)
        .Field("pickupFade", &NotifiItemManager::pickupFade)
        .Field("pickupGap", &NotifiItemManager::pickupGap)
        .Field("maxPickups", &NotifiItemManager::maxPickups)
        .Field("emptyText", &NotifiItemManager::emptyText)
        .Field("emptyTime", &NotifiItemManager::emptyTime);
    types.Register<PickupNotice>("PickupNotice")
        .Field("icon", &PickupNotice::icon)
        .Field("label", &PickupNotice::label);

    // Saved records follow the order of furnitureItems, so reordering that list in the data pairs
    // existing records with other pieces. Leaving exitDoor out makes the room a trap room. The key
    // allMonsters fills placedMonsters, not the run-time list that monsters() returns. The
    // LightFlashing action is bound to LightFlashingDefault because a member pointer carries no
    // default arguments: LightFlashing itself would need both durations from the event.
    types.Register<Room>("Room")
        .Field("roomMusic", &Room::def, &RoomDef::roomMusic)
        .Field("roomMonsterType", &Room::def, &RoomDef::roomMonsterType)
        .Field("hiddenItems", &Room::def, &RoomDef::hiddenItems)
        .Field("roomLength", &Room::def, &RoomDef::roomLength)
        .Field("tiltValue", &Room::def, &RoomDef::tiltValue)
        .Field("readyFirstEvt", &Room::readyFirstEvt)
        .Field("playerEnterEvt", &Room::playerEnterEvt)
        .Field("furnitureItems", &Room::furnitureItems)
        .Field("lockParts", &Room::lockParts)
        .Field("lightBulbs", &Room::lightBulbs)
        .Field("lightSwitchers", &Room::lightSwitchers)
        .Field("exitDoor", &Room::exitDoor)
        .Field("backwardDoor", &Room::backwardDoor)
        .Field("elevatorControlPanel", &Room::elevatorControlPanel)
        .Field("allMonsters", &Room::placedMonsters)
        .Action("UnlockDoor", &Room::UnlockDoor)
        .Action("CheckUnlockSystem", &Room::CheckUnlockSystem)
        .Action("PlayTerrorSound", &Room::PlayTerrorSound)
        .Action("KillRoomMonsters", &Room::KillRoomMonsters)
        .Action("CreateRoomMonster", &Room::CreateRoomMonster)
        .Action("LightFlashing", &Room::LightFlashingDefault);
}

}  // namespace sh
