#include "ui/UiTypesRegistry.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/SkeletonGraphic.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/TypeRegistry.h"
#include "player/AdaptingEventSystemDragThreshold.h"
#include "player/InputManager.h"
#include "player/VJoystick.h"
#include "ui/ButtonClick.h"
#include "ui/CaptionLine.h"
#include "ui/ChangeSceneEffect.h"
#include "ui/ClosePanel.h"
#include "ui/FocusNav.h"
#include "ui/HitScreen.h"
#include "ui/JumpScare.h"
#include "ui/LoopAnim.h"
#include "ui/ObjectAppear.h"
#include "ui/PauseUI.h"
#include "ui/PepsiUI.h"
#include "ui/PlayText.h"
#include "ui/RotateUI.h"
#include "ui/SettingSwitches.h"
#include "ui/SettingsUI.h"
#include "ui/SortingOrderByY.h"
#include "ui/UIAppear.h"

namespace sh {

void RegisterUiKitTypes(TypeRegistry& types) {
    types.RegisterEnum<EAppearType>({"scale", "move", "rotate"});
    types.RegisterEnum<ELoop>({"scaling", "fading"});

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
    types.Register<ClosePanel>("ClosePanel")
        .Field("uIAppears", &ClosePanel::uIAppears)
        .Field("onOpenEvt", &ClosePanel::onOpenEvt)
        .Field("onStartCloseEvt", &ClosePanel::onStartCloseEvt)
        .Field("onCloseEvt", &ClosePanel::onCloseEvt)
        .Action("_close", &ClosePanel::_close)
        .Action("ActiveAll", &ClosePanel::ActiveAll);
    types.Register<RotateUI>("RotateUI").Field("speed", &RotateUI::speed).Field("angles", &RotateUI::angles);
    types.Register<ButtonClick>("ButtonClick").Field("sfxClip", &ButtonClick::SetSfxClipName);
    types.Register<SortingOrderByY>("SortingOrderByY")
        .Field("spriteRenderer", &SortingOrderByY::spriteRenderer);

    types.Register<CaptionLine>("CaptionLine")
        .Field("text", &CaptionLine::text)
        .Field("showSeconds", &CaptionLine::showSeconds);
    // What a door's hint names; the typing text is the one kind of it.
    types.Register<HintText>("HintText");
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
        .Validate([](const nlohmann::json& f, const std::string& where, std::vector<std::string>& errors) {
            if (f.contains("dieColor") && f["dieColor"].is_array() && f["dieColor"].size() < 2)
                errors.push_back(where + ".dieColor: needs two colours (open, chosen)");
            if (!f.contains("dedNotes") || !f["dedNotes"].is_array()) return;
            std::vector<std::string> seen;
            for (const auto& n : f["dedNotes"])
                if (n.is_object() && n.contains("monster") && n["monster"].is_string()) {
                    const std::string m = n["monster"].get<std::string>();
                    if (std::find(seen.begin(), seen.end(), m) != seen.end())
                        errors.push_back(where + ".dedNotes: " + m +
                                         " has two note sets; only the first is read");
                    seen.push_back(m);
                }
        });

    types.RegisterEnum<ESetting>({"SOUND", "MUSIC", "HAPTIC", "NOTIFI", "FIXED_JOYSTICK", "CAPTIONS"});
    types.RegisterEnum<SettingToggle::ESetting>({"music", "sfx", "vibration", "captions"});
    types.RegisterEnum<VolumeSlider::EChannel>({"music", "sfx"});
    types.Register<SettingsUI>("SettingsUI")
        .Field("labelText", &SettingsUI::labelText)
        .Field("homeBtn", &SettingsUI::homeBtn)
        .Field("changeScene", &SettingsUI::changeScene)
        .Field("closeLabel", &SettingsUI::closeLabel)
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
    types.Register<ChangeSceneEffect>("ChangeSceneEffect").Field("image", &ChangeSceneEffect::image);
    types.Register<OnOffSetting>("OnOffSetting")
        .Field("setting", &OnOffSetting::setting)
        .Field("onObj", &OnOffSetting::onObj)
        .Action("_click", &OnOffSetting::_click);
    types.Register<SettingToggle>("SettingToggle")
        .Field("eSetting", &SettingToggle::eSetting)
        .Field("statusText", &SettingToggle::statusText)
        .Field("toggle", &SettingToggle::toggle)
        .Action("_valueChanged", &SettingToggle::_valueChanged);
    types.Register<VolumeSlider>("VolumeSlider")
        .Field("channel", &VolumeSlider::channel)
        .Field("slider", &VolumeSlider::slider)
        .Field("percentText", &VolumeSlider::percentText);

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
    types.Register<JumpScare>("JumpScare")
        .Field("animName", &JumpScare::animName)
        .Field("scareSkeleton", &JumpScare::scareSkeleton)
        .Field("blocUIObj", &JumpScare::blocUIObj)
        .Field("effectRoot", &JumpScare::effectRoot);
}

}  // namespace sh
