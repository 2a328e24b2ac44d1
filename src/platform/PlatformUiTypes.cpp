/*
 * Fills the type registry with the UI component types, so that level data can name them and set
 * their fields. Enum name lists are registered ahead of the components, and a base such as Graphic
 * or Selectable ahead of the types that name it as their base. Each field ties a data key to a
 * member of the class, either a variable or a setter. The template code looks up these entries by
 * type name and key to check and apply values, so a changed string here breaks data that uses the
 * old one.
 */
#include "platform/PlatformTypes.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Ease.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterUiTypes(TypeRegistry& types) {
    // Easing names as level data writes them, shared by every animated component.
    types.RegisterEnum<Ease>({"Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
                              "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
                              "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
                              "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
                              "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
                              "InOutBounce",  "Unset"});
    // The list holds names without values, so their position is the only link to the enumerators:
    // insert or reorder here and in the enum together.
    types.RegisterEnum<ImageType>({"Simple", "Filled"});
    types.RegisterEnum<FillOrigin>({"Left", "Right"});
    types.RegisterEnum<TextAnchor>({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});

    types.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution);
    // The anchored position is given through its setter, while the other four are written straight
    // to their members.
    types.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::SetAnchoredPosition);
    types.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    types.Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // The second name is the base type, so color and raycastTarget stay registered on Graphic and
    // are not repeated for Image or Text.
    types.Register<Image>("Image", "Graphic")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::SetFillAmount)
        .Field("fillOrigin", &Image::fillOrigin);
    types.Register<Text>("Text", "Graphic")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold);

    types.Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    types.Register<Button>("Button", "Selectable").Field("onClick", &Button::AddClickEvent);
    types.Register<Toggle>("Toggle", "Selectable")
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::SetIsOnWithoutNotify);
    // The order of this list does not decide the order of assignment: a template build walks the
    // keys of the data object, which come sorted by name, so maxValue and minValue are applied
    // before value.
    types.Register<Slider>("Slider", "Selectable")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("minValue", &Slider::SetMinValue)
        .Field("maxValue", &Slider::SetMaxValue)
        .Field("value", &Slider::SetValueWithoutNotify);
}

}  // namespace sh
