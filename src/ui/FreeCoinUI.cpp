#include "ui/FreeCoinUI.h"

#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "services/RewardRequest.h"
#include "ui/FlyCoin.h"
#include "ui/ShakeUI.h"

namespace sh {

namespace {
constexpr int kCoinValue = 5;
constexpr float kStagger = 0.02f;  // seconds between two coins
}  // namespace

void FreeCoinUI::Start() {
    if (Text* t = amountText.get()) t->SetText(std::to_string(amount));
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Add([this] { _click(); });
}

void FreeCoinUI::_click() {
    if (showed) return;
    showed = true;
    Ref<FreeCoinUI> self(this);
    const bool asked = RequestReward(engine(), "free_coin", [self] {
        if (FreeCoinUI* f = self.get()) f->PayOut();
    });
    // No ad to watch: the button says so and stays open for another try.
    if (!asked) {
        showed = false;
        if (ShakeUI* s = gameObject().GetComponent<ShakeUI>()) s->Shake();
    }
}

void FreeCoinUI::Update() {
    // An ad closed before its end pays nothing; the button must not stay dead for the rest of the session.
    if (showed && !RewardShowing(engine())) showed = false;
}

void FreeCoinUI::PayOut() {
    showed = false;
    if (amount <= 0) return;
    GameRun* gp = GameRun::instance(engine());
    GameObject* to = coinFlyTo.get();
    if (!gp || !to) return;
    Vector2 origin{0, 0};
    if (const RectTransform* rt = gameObject().GetComponent<RectTransform>())
        if (Renderer* r = engine().GetSystem<Renderer>()) origin = r->ScreenToWorld(rt->ScreenPosition());
    int left = amount;
    for (int n = 0; left > 0; ++n) {
        const bool last = left <= kCoinValue;
        const int value = last ? left : kCoinValue;
        left -= value;
        FlyCoin* coin = gp->GetFlyCoin();
        if (!coin) {
            // No coin to show the flight: the player is still paid.
            if (GameManager* gm = GameManager::instance(engine()); gm && gm->userData())
                gm->userData()->AddCoin(value, last);
            continue;
        }
        coin->Fly(value, origin, *to, kStagger * static_cast<float>(n), last);
    }
}

}  // namespace sh
