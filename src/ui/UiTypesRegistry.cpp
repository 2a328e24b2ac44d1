#include "ui/UiTypesRegistry.h"

#include "platform/SkeletonGraphic.h"
#include "platform/TypeRegistry.h"
#include "player/AdaptingEventSystemDragThreshold.h"
#include "player/InputManager.h"
#include "player/VJoystick.h"
#include "ui/ButtonClick.h"
#include "ui/ClosePanel.h"
#include "ui/HitScreen.h"
#include "ui/JumpScare.h"
#include "ui/LoopAnim.h"
#include "ui/ObjectAppear.h"
#include "ui/PlayText.h"
#include "ui/RotateUI.h"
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

    types.Register<PlayText>("PlayText")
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
