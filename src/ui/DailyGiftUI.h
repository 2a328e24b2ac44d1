#pragma once
// The home screen's daily gift: on the first, second and third day of play a gift waits until it is taken,
// once per play day. Each gift-day slot has a highlight (today) and a taken mark (days before).
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace sh {

class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UserData;

struct DailyGift {
    int coins = 0, vitamins = 0, flashLights = 0, lockpicks = 0;
};

class DailyGiftUI : public Component {
public:
    Ref<GameObject> panel;
    std::vector<Ref<GameObject>> selectObjs;
    std::vector<Ref<GameObject>> claimedObjs;
    Ref<CanvasGroup> cg;
    // The home screen's title, a sibling of the panel: while the panel is up the title keeps to the space
    // left of it, `titleGap` canvas units clear, and its texts shrink when that space is narrower than
    // they are (a narrow screen); it goes back to its own place when the panel closes.
    Ref<RectTransform> title;
    float titleGap = 40;

    // The gift of play day `day` (1-based); nothing outside the table.
    static DailyGift GiftOfDay(int day);
    static void Grant(UserData& wallet, const DailyGift& gift);

    void OnEnable() override;
    void OnDisable() override;
    // Opens the panel when today's gift is still waiting; the home screen calls it each time it shows.
    void Show();
    void _claimGiftToday();

private:
    int Day();
    void KeepTitleClear(bool panelUp);
    struct TitleLayout {
        bool saved = false;
        Vector2 anchoredPosition, sizeDelta;
        std::vector<std::pair<Ref<Text>, int>> fontSizes;
    } titleLayout;
    Task close();
    bool claiming = false;
};

}  // namespace sh
