#pragma once
// The rate-the-game prompt: offered after restarts, at most once a calendar day and only after enough
// restarts in one sitting, until the player has rated at any number of stars. Five stars lead to the store.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class Toggle;
class GameObject;

class RateGame : public Component {
public:
    static constexpr const char* kRatedKey = "rate_game";            // 1 once rated
    static constexpr const char* kLastCheckKey = "last_check_rate";  // day number, decimal string

    // Level data.
    int maxPlayCount = 2;
    std::vector<Ref<Toggle>> toggles;  // index 0 = one star
    Ref<GameObject> ratePanel, thanksPanel;
    Ref<GameObject> prompt;  // what shows and hides; this object stays awake to be asked

    int _ratePoint = 4;  // 0-based star index
    int playCount = 0;   // checks in this sitting

    static bool rated(Engine& engine);
    static std::int64_t lastCheck(Engine& engine);

    // A restart (from the death screen or the end screen): may open the prompt.
    void CheckRate();
    void _Rate(int point);
    // The submit button.
    void _Rate();
    void _Close();
    bool open() const;

    void Awake() override;

private:
    void ShowStars();
    void Open();
};

}  // namespace sh
