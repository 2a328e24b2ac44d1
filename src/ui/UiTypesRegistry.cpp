/*
 * Ties the UI components to the names that data uses for them. Each Register call pairs a type
 * name with a class, Field pairs a key with a member, Action pairs a name with a method, and a few
 * types add a Validate step that reports mistakes in their JSON. RegisterUiKitTypes covers the
 * general kit, panels, settings and input, then calls RegisterHudTypes for the HUD and shop. The
 * strings are what the data depends on: a C++ member can be renamed freely, but changing its
 * string breaks data that uses it.
 */
#include "ui/UiTypesRegistry.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>

#include "platform/Image.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/TypeRegistry.h"
#include "player/AdaptingEventSystemDragThreshold.h"
#include "player/InputManager.h"
#include "player/Player.h"
#include "player/VJoystick.h"
#include "ui/ButtonClick.h"
#include "ui/BuyBoosterUI.h"
#include "ui/CaptionLine.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/ClosePanel.h"
#include "ui/DailyGiftUI.h"
#include "ui/EndGameUI.h"
#include "ui/FakeLoad.h"
#include "ui/FlyCoin.h"
#include "ui/FocusNav.h"
#include "ui/FreeCoinUI.h"
#include "ui/HealthUI.h"
#include "ui/HitScreen.h"
#include "ui/HudButtons.h"
#include "ui/JumpScare.h"
#include "ui/KeyButton.h"
#include "ui/KeyRemapUI.h"
#include "ui/LoopAnim.h"
#include "ui/ObjectAppear.h"
#include "ui/PauseUI.h"
#include "ui/PepsiUI.h"
#include "ui/PlayBtn.h"
#include "ui/PlayText.h"
#include "ui/RateGame.h"
#include "ui/RotateUI.h"
#include "ui/SettingSwitches.h"
#include "ui/SettingsUI.h"
#include "ui/ShakeUI.h"
#include "ui/SortingOrderByY.h"
#include "ui/StockCounters.h"
#include "ui/UIAppear.h"

namespace sh {

void RegisterUiKitTypes(TypeRegistry& types) {
    // Only names are given, without values, so their order has to follow the order of the
    // enumerators.
    types.RegisterEnum<EAppearType>({"scale", "move", "rotate"});
    types.RegisterEnum<ELoop>({"scaling", "fading"});

    // originPos has no key because Awake takes it from the transform's local position. The actions
    // go through the wrappers _Appear and _Close, since Appear and Close take callbacks that data
    // cannot supply; _Close keeps just the disable flag and passes a delay of 0. Mind the names:
    // Appear is written without the underscore, _Close with it.
    types.Register<UIAppear>("UIAppear")
        .Field("appearDelay", &UIAppear::appearDelay)
        .Field("duration", &UIAppear::duration)
        .Field("closeDuration", &UIAppear::closeDuration)
        .Field("fading", &UIAppear::fading)
        .Field("anims", &UIAppear::anims)
        .Field("canvasGroup", &UIAppear::canvasGroup)
        .Field("onStartEvt", &UIAppear::onStartEvt)
        .Field("onFinishEvt", &UIAppear::onFinishEvt)
        .Action("Appear", &UIAppear::_Appear)
        .Action("_Close", &UIAppear::_Close);
    // Seven of these keys also exist on UIAppear, but no base type is named, so a field added to
    // one type does not reach the other.
    types.Register<ObjectAppear>("ObjectAppear")
        .Field("appearDelay", &ObjectAppear::appearDelay)
        .Field("duration", &ObjectAppear::duration)
        .Field("closeDuration", &ObjectAppear::closeDuration)
        .Field("randomDelay", &ObjectAppear::randomDelay)
        .Field("fading", &ObjectAppear::fading)
        .Field("playOnShow", &ObjectAppear::playOnShow)
        .Field("sr", &ObjectAppear::sr)
        .Field("anims", &ObjectAppear::anims)
        .Field("scaleTarget", &ObjectAppear::scaleTarget)
        .Field("onStartEvt", &ObjectAppear::onStartEvt)
        .Field("onFinishEvt", &ObjectAppear::onFinishEvt)
        .Action("Appear", &ObjectAppear::_Appear);
    types.Register<LoopAnim>("LoopAnim")
        .Field("delay", &LoopAnim::delay)
        .Field("loopType", &LoopAnim::loopType)
        .Field("to", &LoopAnim::to)
        .Field("startDuration", &LoopAnim::startDuration)
        .Field("endDuration", &LoopAnim::endDuration)
        .Field("startEase", &LoopAnim::startEase)
        .Field("endEase", &LoopAnim::endEase)
        .Field("startAC", &LoopAnim::startAC)
        .Field("endAC", &LoopAnim::endAC)
        .Field("from", &LoopAnim::from)
        .Field("spriteRenderer", &LoopAnim::spriteRenderer);
    // The key is spelled uIAppears, with a small u and a capital I, and data has to match it.
    types.Register<ClosePanel>("ClosePanel")
        .Field("uIAppears", &ClosePanel::uIAppears)
        .Field("onOpenEvt", &ClosePanel::onOpenEvt)
        .Field("onStartCloseEvt", &ClosePanel::onStartCloseEvt)
        .Field("onCloseEvt", &ClosePanel::onCloseEvt)
        .Action("_close", &ClosePanel::_close)
        .Action("ActiveAll", &ClosePanel::ActiveAll);
    types.Register<RotateUI>("RotateUI").Field("speed", &RotateUI::speed).Field("angles", &RotateUI::angles);
    // The one key in these two functions that differs from the name it is bound to: sfxClip goes
    // to SetSfxClipName.
    types.Register<ButtonClick>("ButtonClick").Field("sfxClip", &ButtonClick::SetSfxClipName);
    // sortingOrder gets no key: Update recomputes it, so a value from data would be lost.
    types.Register<SortingOrderByY>("SortingOrderByY")
        .Field("spriteRenderer", &SortingOrderByY::spriteRenderer);

    types.Register<CaptionLine>("CaptionLine")
        .Field("text", &CaptionLine::text)
        .Field("showSeconds", &CaptionLine::showSeconds);
    // What a door's hint names; the typing text is the one kind of it.
    types.Register<HintText>("HintText");
    // The second string names the registered base type. Here and for the stock counters, the base
    // is registered before the types that name it.
    types.Register<PlayText>("PlayText", "HintText")
        .Field("content", &PlayText::content)
        .Field("mute", &PlayText::mute)
        .Field("text", &PlayText::text)
        .Field("worldText", &PlayText::worldText)
        .Field("bgImage", &PlayText::bgImage)
        .Field("canvasGroup", &PlayText::canvasGroup)
        .Field("lifeTime", &PlayText::lifeTime)
        .Action("SetText", &PlayText::SetText)
        .Action("_Play", &PlayText::_Play)
        .Action("_ForcePlay", &PlayText::_ForcePlay)
        .Action("Finish", &PlayText::Finish)
        .Action("_Disable", &PlayText::_Disable);

    types.Register<PepsiUI>("PepsiUI")
        .Field("dedNotes", &PepsiUI::dedNotes)
        .Field("dieColor", &PepsiUI::dieColor)
        .Field("roomReachedText", &PepsiUI::roomReachedText)
        .Field("bloodImage", &PepsiUI::bloodImage)
        .Field("youDiedImage", &PepsiUI::youDiedImage)
        .Field("bgImage", &PepsiUI::bgImage)
        .Field("playText", &PepsiUI::playText)
        .Field("btnsParent", &PepsiUI::btnsParent)
        .Field("reviveBtn", &PepsiUI::reviveBtn)
        .Field("cg", &PepsiUI::cg)
        .Field("screen", &PepsiUI::screen)
        .Action("_Revive", &PepsiUI::_Revive)
        .Action("_Replay", &PepsiUI::_Replay)
        .Action("close", &PepsiUI::close)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // The JSON is const, and operator[] on a const nlohmann::json must not be given a
            // missing key, so contains comes first in each test. Absent fields are not errors.
            // This check stands ahead of the one for dedNotes, which returns early, so a colour
            // list with fewer than two entries is reported even when there are no notes. Problems
            // are appended rather than thrown, so one pass can report several.
            if (f.contains("dieColor") && f["dieColor"].is_array() && f["dieColor"].size() < 2)
                errors.push_back(where.At(".dieColor", "needs two colours (open, chosen)"));
            if (!f.contains("dedNotes") || !f["dedNotes"].is_array()) return;
            // Holds the monster names met so far. Entries that are not objects or have no string
            // under monster are passed over, since get<std::string> throws on a value of another
            // type.
            std::vector<std::string> seen;
            for (const auto& n : f["dedNotes"])
                if (n.is_object() && n.contains("monster") && n["monster"].is_string()) {
                    const std::string m = n["monster"].get<std::string>();
                    // Each repeat adds its own error: A, B, A gives one, and A, A, A gives two.
                    if (std::find(seen.begin(), seen.end(), m) != seen.end())
                        errors.push_back(
                            where.At(".dedNotes", m + " has two note sets; only the first is read"));
                    seen.push_back(m);
                }
        });

    // This is the namespace's own ESetting with seven names. SettingToggle declares a separate
    // enum, also called ESetting, so the qualifier below matters: dropping it would register the
    // wrong enum.
    types.RegisterEnum<ESetting>(
        {"SOUND", "MUSIC", "HAPTIC", "NOTIFI", "FIXED_JOYSTICK", "REDUCE_FLASHING", "CAPTIONS"});
    types.RegisterEnum<SettingToggle::ESetting>({"music", "sfx", "vibration"});
    // Shares the names music and sfx with SettingToggle's enum; the template argument keeps the
    // two lists apart.
    types.RegisterEnum<VolumeSlider::EChannel>({"music", "sfx"});
    // ClosePanel, PauseUI and BoosterShopUI also have an action named _close, each bound to its
    // own class, so an action name needs to be unique only within its type. UIAppear and RateGame
    // spell theirs _Close.
    types.Register<SettingsUI>("SettingsUI")
        .Field("labelText", &SettingsUI::labelText)
        .Field("homeBtn", &SettingsUI::homeBtn)
        .Field("changeScene", &SettingsUI::changeScene)
        .Field("closeLabel", &SettingsUI::closeLabel)
        .Field("remap", &SettingsUI::remap)
        .Action("_goHome", &SettingsUI::_goHome)
        .Action("_close", &SettingsUI::_close);
    types.Register<PauseUI>("PauseUI")
        .Field("panel", &PauseUI::panel)
        .Field("cornerBtn", &PauseUI::cornerBtn)
        .Field("cornerIcon", &PauseUI::cornerIcon)
        .Field("homeIcon", &PauseUI::homeIcon)
        .Field("playIcon", &PauseUI::playIcon)
        .Action("_open", &PauseUI::_open)
        .Action("_close", &PauseUI::_close);
    types.Register<FocusNav>("FocusNav")
        .Field("frame", &FocusNav::frame)
        .Field("framePadding", &FocusNav::framePadding);
    types.Register<ChangeSceneEffect>("ChangeSceneEffect")
        .Field("image", &ChangeSceneEffect::image)
        .Field("currentSceneId", &ChangeSceneEffect::currentSceneId)
        .Action("LoadScene", &ChangeSceneEffect::LoadScene);
    types.Register<PlayBtn>("PlayBtn")
        .Field("skeleton", &PlayBtn::skeleton)
        .Action("Restart", &PlayBtn::Restart);
    // The spellings differ from SettingsUI: gohomeBtn and _GoHome here, homeBtn and _goHome there.
    types.Register<EndGameUI>("EndGameUI")
        .Field("screen", &EndGameUI::screen)
        .Field("gohomeBtn", &EndGameUI::gohomeBtn)
        .Field("doorsText", &EndGameUI::doorsText)
        .Field("timeText", &EndGameUI::timeText)
        .Action("_GoHome", &EndGameUI::_GoHome);
    // _Rate is overloaded, so its bare address would be ambiguous and each cast picks one version.
    // Data sees two separate names: _Rate takes no argument, _RateStar takes an int. Another
    // overload would need its own cast and its own name.
    types.Register<RateGame>("RateGame")
        .Field("maxPlayCount", &RateGame::maxPlayCount)
        .Field("toggles", &RateGame::toggles)
        .Field("ratePanel", &RateGame::ratePanel)
        .Field("thanksPanel", &RateGame::thanksPanel)
        .Field("prompt", &RateGame::prompt)
        .Action("_Rate", static_cast<void (RateGame::*)()>(&RateGame::_Rate))
        .Action("_RateStar", static_cast<void (RateGame::*)(int)>(&RateGame::_Rate))
        .Action("_Close", &RateGame::_Close);
    types.Register<KeyRemapUI>("KeyRemapUI")
        .Field("settingsBox", &KeyRemapUI::settingsBox)
        .Field("box", &KeyRemapUI::box)
        .Field("keyTexts", &KeyRemapUI::keyTexts)
        .Field("padTexts", &KeyRemapUI::padTexts)
        .Field("hintText", &KeyRemapUI::hintText)
        .Action("_open", &KeyRemapUI::_open)
        .Action("_back", &KeyRemapUI::_back)
        .Action("_defaults", &KeyRemapUI::_defaults)
        .Action("_listenKey", &KeyRemapUI::_listenKey)
        .Action("_listenPad", &KeyRemapUI::_listenPad);
    types.Register<FakeLoad>("FakeLoad")
        .Field("slider", &FakeLoad::slider)
        .Field("onLoadFinish", &FakeLoad::onLoadFinish)
        .Field("skipHint", &FakeLoad::skipHint)
        .Action("_skip", &FakeLoad::_skip);
    types.Register<OnOffSetting>("OnOffSetting")
        .Field("setting", &OnOffSetting::setting)
        .Field("onObj", &OnOffSetting::onObj)
        .Action("_click", &OnOffSetting::_click);
    // The key is eSetting here but setting in OnOffSetting, so entries cannot be copied from one
    // type to the other unchanged.
    types.Register<SettingToggle>("SettingToggle")
        .Field("eSetting", &SettingToggle::eSetting)
        .Field("statusText", &SettingToggle::statusText)
        .Field("toggle", &SettingToggle::toggle)
        .Action("_valueChanged", &SettingToggle::_valueChanged);
    types.Register<VolumeSlider>("VolumeSlider")
        .Field("channel", &VolumeSlider::channel)
        .Field("slider", &VolumeSlider::slider)
        .Field("percentText", &VolumeSlider::percentText);

    // This type and the next two are declared under player/ but registered along with the UI.
    types.Register<VJoystick>("VJoystick")
        .Field("rectTransform", &VJoystick::rectTransform)
        .Field("circle", &VJoystick::circle)
        .Field("pointer", &VJoystick::pointer)
        .Field("canvasGroup", &VJoystick::canvasGroup)
        .Field("radius", &VJoystick::radius)
        .Field("minRadius", &VJoystick::minRadius)
        .Field("midRadius", &VJoystick::midRadius)
        .Action("Hide", &VJoystick::Hide);
    types.Register<InputManager>("InputManager")
        .Field("joystick", &InputManager::joystick)
        .Action("Freeze", &InputManager::Freeze);
    types.Register<AdaptingEventSystemDragThreshold>("AdaptingEventSystemDragThreshold")
        .Field("referenceDPI", &AdaptingEventSystemDragThreshold::referenceDPI)
        .Field("referencePixelDrag", &AdaptingEventSystemDragThreshold::referencePixelDrag)
        .Field("runOnCreation", &AdaptingEventSystemDragThreshold::runOnCreation);
    types.Register<HitScreen>("HitScreen")
        .Field("hurtColor", &HitScreen::hurtColor)
        .Field("screenBloodImage", &HitScreen::screenBloodImage);
    // The key is blocUIObj, without a k, and data has to spell it that way.
    types.Register<JumpScare>("JumpScare")
        .Field("animName", &JumpScare::animName)
        .Field("scareSkeleton", &JumpScare::scareSkeleton)
        .Field("blocUIObj", &JumpScare::blocUIObj)
        .Field("effectRoot", &JumpScare::effectRoot);
    // Whoever calls RegisterUiKitTypes gets the HUD types as well and need not register them
    // separately.
    RegisterHudTypes(types);
}

// Holds the HUD types, including the stock counters and their shared base, as well as the gift,
// free coin and booster shop types.
void RegisterHudTypes(TypeRegistry& types) {
    types.Register<FlyCoin>("FlyCoin");
    // No fields: ShakeUI finds its RectTransform and resting place in Awake, so data only has to
    // put it on the control.
    types.Register<ShakeUI>("ShakeUI");
    // kind() is pure virtual, so no plain StockCounter can be created; the entry exists to give
    // the four counters their common fields. player may stay empty, as thePlayer() then takes it
    // from the current run. current has no key because OnEnable overwrites it.
    types.Register<StockCounter>("StockCounter")
        .Field("amountText", &StockCounter::amountText)
        .Field("rewardObj", &StockCounter::rewardObj)
        .Field("player", &StockCounter::player);
    // No action here: CoinUI inherits the empty _click and never calls BindClick, so a tap on it
    // does nothing.
    types.Register<CoinUI>("CoinUI", "StockCounter");
    // Start already adds _click to the Button on the same object. Wiring that button to this
    // action as well would run _click twice for one tap.
    types.Register<VitaminUI>("VitaminUI", "StockCounter").Action("_click", &VitaminUI::_click);
    types.Register<LockpickUI>("LockpickUI", "StockCounter").Action("_click", &LockpickUI::_click);
    // chargeColor tints the number while the battery has charge; the stock count is drawn in
    // white. The update flag has no key, since OnEnable resets it.
    types.Register<FlashLightUI>("FlashLightUI", "StockCounter")
        .Field("chargeColor", &FlashLightUI::chargeColor)
        .Action("_click", &FlashLightUI::_click);
    types.Register<HealthUI>("HealthUI")
        .Field("healthSlider", &HealthUI::healthSlider)
        .Field("decreaseSlider", &HealthUI::decreaseSlider)
        .Field("player", &HealthUI::player);
    // HideUIBtn and SkipRoomBtn call their action click, without the underscore used by the
    // counters.
    types.Register<HideUIBtn>("HideUIBtn").Field("cgs", &HideUIBtn::cgs).Action("click", &HideUIBtn::click);
    types.Register<SkipRoomBtn>("SkipRoomBtn")
        .Field("jumpNext", &SkipRoomBtn::jumpNext)
        .Action("click", &SkipRoomBtn::click);
    types.Register<KeyButton>("KeyButton")
        .Field("key", &KeyButton::key)
        .Field("padButton", &KeyButton::padButton)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // A missing or empty name is accepted. Anything else must be a key name that SDL
            // knows: Space passes, while Spacebar comes back as SDL_SCANCODE_UNKNOWN and is
            // reported.
            if (f.contains("key") && f["key"].is_string() && !f["key"].get<std::string>().empty() &&
                SDL_GetScancodeFromName(f["key"].get<std::string>().c_str()) == SDL_SCANCODE_UNKNOWN)
                errors.push_back(where.At(".key", "no key is named \"" + f["key"].get<std::string>() + "\""));
            // Checked independently of the key, so one entry can produce both errors. SDL expects
            // its own mapping names here: leftshoulder passes, LB is reported.
            if (f.contains("padButton") && f["padButton"].is_string() &&
                !f["padButton"].get<std::string>().empty() &&
                SDL_GameControllerGetButtonFromString(f["padButton"].get<std::string>().c_str()) ==
                    SDL_CONTROLLER_BUTTON_INVALID)
                errors.push_back(where.At(".padButton", "no gamepad button is named \"" +
                                                            f["padButton"].get<std::string>() + "\""));
        });
    types.Register<DailyGiftUI>("DailyGiftUI")
        .Field("panel", &DailyGiftUI::panel)
        .Field("selectObjs", &DailyGiftUI::selectObjs)
        .Field("claimedObjs", &DailyGiftUI::claimedObjs)
        .Field("cg", &DailyGiftUI::cg)
        .Field("title", &DailyGiftUI::title)
        .Field("titleGap", &DailyGiftUI::titleGap)
        .Action("Show", &DailyGiftUI::Show)
        .Action("_claimGiftToday", &DailyGiftUI::_claimGiftToday);
    types.Register<FreeCoinUI>("FreeCoinUI")
        .Field("amount", &FreeCoinUI::amount)
        .Field("amountText", &FreeCoinUI::amountText)
        .Field("coinFlyTo", &FreeCoinUI::coinFlyTo)
        .Action("_click", &FreeCoinUI::_click);
    types.Register<BuyBoosterUI>("BuyBoosterUI")
        .Field("boosterType", &BuyBoosterUI::boosterType)
        .Field("price", &BuyBoosterUI::price)
        .Field("priceText", &BuyBoosterUI::priceText)
        .Field("rewardObj", &BuyBoosterUI::rewardObj)
        .Action("_buy", &BuyBoosterUI::_buy)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // Only the spelling of a given name is judged; a missing or non-string boosterType
            // raises no error in this step.
            if (!f.contains("boosterType") || !f["boosterType"].is_string()) return;
            const std::string t = f["boosterType"].get<std::string>();
            // The comparison is exact, so lockpick in small letters is reported, and so is Coin.
            // To sell another item, extend both this test and the message below it.
            if (t != "Lockpick" && t != "Flash_Light" && t != "Vitamin_Bottle")
                errors.push_back(where.At(
                    ".boosterType", "the shop sells Lockpick, Flash_Light or Vitamin_Bottle, not " + t));
        });
    types.Register<BoosterShopUI>("BoosterShopUI")
        .Field("panel", &BoosterShopUI::panel)
        .Action("_close", &BoosterShopUI::_close);
}

}  // namespace sh
