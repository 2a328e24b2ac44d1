/*
 * Simulates an ad network with timers and locally drawn cards. Load starts a countdown that
 * FrameUpdate runs down to Ready or to a failure; Show turns a Ready unit into the single card on
 * screen; UpdateCard advances that card until CloseCard returns its unit to Idle, after which a
 * new Load is needed. Results reach the subscriber through Raise, which queues them as tasks. The
 * units map holds the load states, while card holds the visible card, and an empty card.unit means
 * that none is open.
 */
#include "services/HouseAdProvider.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace sh {

const char* NameOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::AppOpen:
            return "APP_OPEN";
    }
    // Reached only by a value outside the four enumerators; without it the function would end with
    // no return value.
    return "INTER";
}

namespace {
// Above every screen of the game.
constexpr int kCardSortingOrder = 1000;
// Lower than the cards' order, so a full-screen card covers the banner.
constexpr int kBannerSortingOrder = 990;
const Color kInk{0.93f, 0.88f, 0.76f, 1};

GameObject* Element(Scene& scene, const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pos, Vector2 size) {
    GameObject* o = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, pos, size);
    return o;
}
Text* Label(Scene& scene, const char* name, GameObject* parent, Vector2 pos, Vector2 size, int fontSize,
            std::string value) {
    GameObject* o = Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    Text* t = o->AddComponent<Text>();
    t->text = std::move(value);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kInk;
    // Lets a tap pass through the text to what lies beneath, such as the close button under its
    // "X".
    t->raycastTarget = false;
    return t;
}
}  // namespace

HouseAdProvider::HouseAdProvider(Engine& engine) : engine(engine) {}

std::optional<HouseAdProvider::Fill> HouseAdProvider::ParseFill(const std::string& text) {
    if (text == "ok") return Fill::Ok;
    if (text == "slow") return Fill::Slow;
    if (text == "fail") return Fill::Fail;
    return std::nullopt;
}

const std::vector<HouseCardDef>& HouseAdProvider::cards() {
    if (!cardsLoaded) {
        // Set before loading, so a file that is missing or broken is read and reported once, and
        // the list then stays as it is.
        cardsLoaded = true;
        std::vector<std::string> errors;
        cardDefs = LoadHouseCards(Files::Join(engine.resourceFolder(), kCardsFile), errors);
        for (const auto& e : errors) engine.log().Error(e);
    }
    return cardDefs;
}

// The list must not be empty, or the remainder would divide by zero. Show guarantees this by
// requiring Ready, which FrameUpdate grants only when there are cards. With three cards the
// indexes run 0, 1, 2, 0.
const HouseCardDef& HouseAdProvider::NextCard() {
    const auto& all = cards();
    return all[nextCard++ % all.size()];
}

// A new unit starts Idle. Subscribing a known one again swaps its format and handlers but keeps
// its load state; Unsubscribe is what resets it.
void HouseAdProvider::Subscribe(const std::string& unitId, AdFormat format, AdEvents events) {
    Unit& u = units[unitId];
    u.format = format;
    u.events = std::move(events);
}

void HouseAdProvider::Unsubscribe(const std::string& unitId) {
    units.erase(unitId);
}

AdInfo HouseAdProvider::InfoFor(const std::string& unitId, AdFormat format) const {
    // House cards earn nothing; the impression is still reported, at zero.
    return AdInfo{unitId, NameOf(format), "house", "", 0.0};
}

void HouseAdProvider::Raise(const std::string& unitId,
                            std::function<void(const AdEvents&, const AdInfo&)> fn) {
    // The unit is looked up at delivery, not here: an event for a unit unsubscribed in the
    // meantime is dropped, and one for a unit subscribed again goes to the new handlers.
    engine.tasks().Post([this, unitId, fn = std::move(fn)] {
        auto it = units.find(unitId);
        if (it == units.end()) return;
        // A copy: the handler may subscribe the unit again.
        const AdEvents events = it->second.events;
        fn(events, InfoFor(unitId, it->second.format));
    });
}

void HouseAdProvider::Load(const std::string& unitId) {
    auto it = units.find(unitId);
    if (it == units.end() || it->second.format == AdFormat::Banner) return;
    Unit& u = it->second;
    // Only an Idle unit passes, so repeated calls do not restart a running countdown or disturb a
    // loaded or visible ad.
    if (u.state == State::Loading || u.state == State::Ready || u.state == State::Showing) return;
    u.state = State::Loading;
    u.loadLeft = fill == Fill::Slow ? kSlowLoadSeconds : kLoadSeconds;
}

bool HouseAdProvider::IsReady(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it != units.end() && it->second.state == State::Ready;
}

void HouseAdProvider::FrameUpdate() {
    // Real time is needed because OpenCard sets the time scale to 0; scaled time would freeze the
    // card's own countdown.
    const float dt = engine.time().unscaledDeltaTime();
    for (auto& [id, u] : units) {
        if (u.state != State::Loading) continue;
        u.loadLeft -= dt;
        if (u.loadLeft > 0) continue;
        if (fill == Fill::Fail || cards().empty()) {
            u.state = State::Idle;
            // Queued, not called directly: a handler may unsubscribe its unit, which would erase
            // from the map while this loop walks it.
            Raise(id, [](const AdEvents& e, const AdInfo&) {
                if (e.loadFailed) e.loadFailed({"NO_FILL", "no house card to show"});
            });
        } else {
            u.state = State::Ready;
            Raise(id, [](const AdEvents& e, const AdInfo& info) {
                if (e.loaded) e.loaded(info);
            });
        }
    }
    if (!card.unit.empty()) UpdateCard(dt);
}

void HouseAdProvider::Show(const std::string& unitId) {
    auto it = units.find(unitId);
    if (it == units.end()) return;
    Unit& u = it->second;
    if (u.format == AdFormat::Banner) {
        // A second Show keeps the existing strip and merely reports another impression.
        if (!banner) banner = BuildBanner();
        Raise(unitId, [](const AdEvents& e, const AdInfo& info) {
            if (e.paid) e.paid(info);
        });
        return;
    }
    // The unit's state is left alone, so an ad that was Ready but blocked by another card can
    // still be shown later.
    if (u.state != State::Ready || !card.unit.empty()) {
        Raise(unitId, [](const AdEvents& e, const AdInfo& info) {
            if (e.displayFailed)
                e.displayFailed({"NOT_READY", "no card is loaded or another is on screen"}, info);
        });
        return;
    }
    u.state = State::Showing;
    // Queued before OpenCard, since a plain interstitial closes inside that call and queues its
    // hidden event there.
    Raise(unitId, [](const AdEvents& e, const AdInfo& info) {
        if (e.displayed) e.displayed(info);
        if (e.paid) e.paid(info);
    });
    OpenCard(unitId, u.format, engine.prefs().GetInt(kCardsSettingKey, 1) == 0);
}

void HouseAdProvider::Hide(const std::string& unitId) {
    auto it = units.find(unitId);
    if (it == units.end() || it->second.format != AdFormat::Banner) return;
    if (GameObject* b = banner.get()) Destroy(b);
    banner = nullptr;
}

void HouseAdProvider::OpenCard(const std::string& unitId, AdFormat format, bool plain) {
    // The fields are filled before BuildCardView runs, because it reads card.plain and stores the
    // status text and close button in card. Clearing card afterwards would lose them.
    card = Card{};
    card.unit = unitId;
    card.format = format;
    card.plain = plain;
    // Read before the scale is set to 0; CloseCard puts this value back.
    card.timeScaleBefore = engine.time().timeScale();
    engine.time().SetTimeScale(0);
    card.root = BuildCardView(format);
    if (plain && format == AdFormat::Rewarded) {
        card.granted = true;
        Raise(unitId, [](const AdEvents& e, const AdInfo& info) {
            if (e.rewarded) e.rewarded(info);
        });
    }
    // With a zero step this sets the first status text and hides the close button of a timed card.
    // A plain interstitial or app-open card meets its limit of 0 s and closes here.
    UpdateCard(0);
}

void HouseAdProvider::UpdateCard(float dt) {
    card.elapsed += dt;
    if (card.plain) {
        if (card.elapsed >= (card.format == AdFormat::Rewarded ? kPlainNoticeSeconds : 0)) CloseCard();
        return;
    }
    std::string status;
    if (card.format == AdFormat::Rewarded) {
        if (!card.granted && card.elapsed >= kRewardAfterSeconds) {
            card.granted = true;
            Raise(card.unit, [](const AdEvents& e, const AdInfo& info) {
                if (e.rewarded) e.rewarded(info);
            });
        }
        // A rewarded card can be closed from the start. The reward is raised only by the branch
        // above, so closing at 4 s gives none.
        card.closable = true;
        // Adding 0.999 before the cut rounds up to whole seconds: at 1.2 s elapsed, 3.8 becomes
        // 4.799 and shows 4, so the text does not reach 0 while time clearly remains.
        const int left = static_cast<int>(kRewardAfterSeconds - card.elapsed + 0.999f);
        status = card.granted ? "Reward granted" : "Reward in " + std::to_string(left) + " s";
    } else {
        card.closable = card.elapsed >= kCloseAfterSeconds;
        const int left = static_cast<int>(kCloseAfterSeconds - card.elapsed + 0.999f);
        status = card.closable ? "" : "Close in " + std::to_string(left) + " s";
    }
    if (Text* t = card.status.get()) t->text = status;
    if (GameObject* b = card.closeButton.get()) b->SetActive(card.closable);
}

void HouseAdProvider::CloseCard() {
    // The close button leads here as well, so the time limit is enforced here and not just by
    // hiding the button. Plain cards have no button and are closed by UpdateCard.
    if (card.unit.empty() || (!card.plain && !card.closable)) return;
    const std::string unitId = card.unit;
    if (GameObject* root = card.root.get()) Destroy(root);
    // Must come before card is reset, which would replace the saved scale with the default of 1.
    engine.time().SetTimeScale(card.timeScaleBefore);
    card = Card{};
    // The unit may have been unsubscribed while its card was up; the card still closes, and the
    // hidden event is then dropped by Raise.
    if (auto it = units.find(unitId); it != units.end()) it->second.state = State::Idle;
    Raise(unitId, [](const AdEvents& e, const AdInfo& info) {
        if (e.hidden) e.hidden(info);
    });
}

void HouseAdProvider::ClickCard() {
    // A click is just reported; the card stays open and its timers go on.
    if (card.unit.empty() || card.plain) return;
    Raise(card.unit, [](const AdEvents& e, const AdInfo& info) {
        if (e.clicked) e.clicked(info);
    });
}

GameObject* HouseAdProvider::BuildCardView(AdFormat format) {
    Scene& scene = engine.scene();
    GameObject* root = scene.CreateGameObject("HouseAdCard");
    root->AddComponent<Canvas>()->sortingOrder = kCardSortingOrder;
    root->AddComponent<RectTransform>();
    // Stops every tap from reaching the game below.
    GameObject* shade = Element(scene, "Shade", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // A plain card dims the game lightly at 0.6, while a full card hides it almost completely at
    // 0.96.
    shade->AddComponent<Image>()->color = Color{0.02f, 0.025f, 0.03f, card.plain ? 0.6f : 0.96f};
    if (card.plain) {
        if (format == AdFormat::Rewarded)
            Label(scene, "Granted", root, {0, 0}, {900, 120}, 64, "Reward granted");
        return root;
    }
    // Taken after the plain exit, so plain ads do not advance the card rotation.
    const HouseCardDef& def = NextCard();
    GameObject* panel = Element(scene, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1240, 860});
    panel->AddComponent<Image>()->sprite = "ui/panel";
    Label(scene, "Badge", panel, {-420, 365}, {300, 50}, 28,
          format == AdFormat::AppOpen ? "WELCOME BACK" : "HOUSE NOTE");
    Label(scene, "Title", panel, {0, 320}, {1000, 80}, 56, def.title)->bold = true;
    GameObject* art = Element(scene, "Art", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {960, 440});
    art->AddComponent<Image>()->sprite = def.art;
    art->AddComponent<Button>()->onClick.Add([this] { ClickCard(); });
    Text* tip = Label(scene, "Tip", panel, {0, -260}, {1040, 140}, 38, def.tip);
    tip->wrap = true;
    card.status = Label(scene, "Status", panel, {380, -370}, {420, 60}, 32, "");
    GameObject* close = Element(scene, "Close", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 350}, {150, 150});
    close->AddComponent<Image>()->sprite = "ui/button_round";
    close->AddComponent<Button>()->onClick.Add([this] { CloseCard(); });
    Label(scene, "X", close, {0, 0}, {150, 150}, 64, "X");
    card.closeButton = close;
    return root;
}

GameObject* HouseAdProvider::BuildBanner() {
    Scene& scene = engine.scene();
    GameObject* root = scene.CreateGameObject("HouseAdBanner");
    root->AddComponent<Canvas>()->sortingOrder = kBannerSortingOrder;
    root->AddComponent<RectTransform>();
    GameObject* strip = Element(scene, "Strip", root, {0.5f, 0}, {0.5f, 0}, {0, 50}, {1100, 100});
    strip->AddComponent<Image>()->color = Color{0.08f, 0.1f, 0.11f, 0.92f};
    const auto& all = cards();
    // Peeks at the next card without advancing nextCard, so the banner does not use up a turn. An
    // empty list gives a blank strip, since banners skip the Ready check that protects NextCard.
    Label(scene, "Tip", strip, {0, 0}, {1060, 90}, 30, all.empty() ? "" : all[nextCard % all.size()].tip);
    return root;
}

}  // namespace sh
