#pragma once
// The ad provider of this build: no network, the game's own cards. Full-screen cards are drawn over the
// game (which pauses under them, time scale 0, and gets its old time scale back when they close): an
// interstitial or app-open card can be closed after 3 s, a rewarded card grants its reward after 5 s of
// watching (closing it earlier grants nothing). A banner is a strip at the bottom centre. Loads take a
// moment of real time; `fill` makes them slow or fail, to walk the game's failure paths. With the
// player's setting "house_ad_cards" at 0 a full-screen ad is a plain step with no card: shown and closed at
// once, a reward granted at once with a short "Reward granted" line.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "services/AdProvider.h"
#include "services/HouseCards.h"

namespace sh {

class GameObject;
class Text;
class Button;

class HouseAdProvider : public AdProvider {
public:
    enum class Fill { Ok, Slow, Fail };
    static constexpr const char* kCardsSettingKey = "house_ad_cards";
    static constexpr const char* kCardsFile = "ads/cards.json";  // in the game data
    static constexpr float kCloseAfterSeconds = 3;
    static constexpr float kRewardAfterSeconds = 5;
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kSlowLoadSeconds = 12;  // longer than the app-open wait at start
    static constexpr float kPlainNoticeSeconds = 1.5f;

    explicit HouseAdProvider(Engine& engine);
    static HouseAdProvider* Of(Engine& engine) { return engine.GetSystem<HouseAdProvider>(); }
    // "ok", "slow" or "fail".
    static std::optional<Fill> ParseFill(const std::string& text);

    Fill fill = Fill::Ok;

    void Subscribe(const std::string& unitId, AdFormat format, AdEvents events) override;
    void Unsubscribe(const std::string& unitId) override;
    void Load(const std::string& unitId) override;
    bool IsReady(const std::string& unitId) const override;
    void Show(const std::string& unitId) override;
    void Hide(const std::string& unitId) override;
    std::string countryCode() const override { return "US"; }
    void FrameUpdate() override;

    // The card on screen: its unit, or empty.
    const std::string& cardUnit() const { return card.unit; }
    bool cardClosable() const { return card.closable; }
    bool bannerShowing() const { return static_cast<bool>(banner); }
    // What the card's buttons do (a tap on the close button, a tap on the art).
    void CloseCard();
    void ClickCard();
    const std::vector<HouseCardDef>& cards();

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        AdEvents events;
        State state = State::Idle;
        float loadLeft = 0;
    };
    struct Card {
        std::string unit;
        AdFormat format = AdFormat::Interstitial;
        Ref<GameObject> root, closeButton;
        Ref<Text> status;
        float elapsed = 0;
        float timeScaleBefore = 1;
        bool closable = false, granted = false, plain = false;
    };
    // Delivers `fn` with the unit's events on the next frame (never inside the caller's own call).
    void Raise(const std::string& unitId, std::function<void(const AdEvents&, const AdInfo&)> fn);
    AdInfo InfoFor(const std::string& unitId, AdFormat format) const;
    void OpenCard(const std::string& unitId, AdFormat format, bool plain);
    void UpdateCard(float dt);
    GameObject* BuildCardView(AdFormat format);
    GameObject* BuildBanner();
    const HouseCardDef& NextCard();

    Engine& engine;
    std::map<std::string, Unit> units;
    Card card;
    Ref<GameObject> banner;
    std::vector<HouseCardDef> cardDefs;
    bool cardsLoaded = false;
    std::size_t nextCard = 0;
};

}  // namespace sh
