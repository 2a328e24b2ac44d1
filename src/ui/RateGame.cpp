/*
 * Counts restarts and opens a star prompt when there were enough, no rating is stored and the day
 * is later than the stored one. Open lights the stars and shows the panel, the toggles move
 * _ratePoint, and the submit handler stores the rated flag and swaps to the thanks panel. The flag
 * and the day live in the prefs, playCount only in this object.
 */
#include "ui/RateGame.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Toggle.h"

namespace sh {

bool RateGame::rated(Engine& engine) {
    return engine.prefs().GetInt(kRatedKey, 0) == 1;
}

std::int64_t RateGame::lastCheck(Engine& engine) {
    const std::string s = engine.prefs().GetString(kLastCheckKey, "0");
    std::int64_t v = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A damaged value counts as never checked: the worst outcome is one prompt too many.
    return err == std::errc{} && end == s.data() + s.size() ? v : 0;
}

void RateGame::Awake() {
    if (GameManager* gm = GameManager::instance(engine())) gm->rateGame = this;
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (Toggle* t = toggles[i].get()) {
            // The star's index is captured and the toggle's new state ignored, since ShowStars
            // sets the lit stars from _ratePoint.
            const int star = static_cast<int>(i);
            t->onValueChanged.Add([this, star](bool) { _Rate(star); });
        }
}

bool RateGame::open() const {
    const GameObject* p = prompt.get();
    return p && p->activeInHierarchy();
}

void RateGame::CheckRate() {
    ++playCount;
    Engine& e = engine();
    // With maxPlayCount at 2, the first call returns here and the second may go on.
    if (playCount < maxPlayCount || rated(e)) return;
    const std::int64_t today = TimeManager::today(e);
    if (today <= lastCheck(e)) return;
    // Stored before opening, so closing the prompt without rating still uses up the day.
    e.prefs().SetString(kLastCheckKey, std::to_string(today));
    Open();
}

void RateGame::Open() {
    if (rated(engine())) return;
    _ratePoint = 4;
    ShowStars();
    if (GameObject* p = ratePanel.get()) p->SetActive(true);
    if (GameObject* p = thanksPanel.get()) p->SetActive(false);
    if (GameObject* p = prompt.get()) p->SetActive(true);
}

void RateGame::ShowStars() {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (Toggle* t = toggles[i].get()) t->SetIsOnWithoutNotify(_ratePoint >= static_cast<int>(i));
}

void RateGame::_Rate(int point) {
    if (point != _ratePoint) _ratePoint = point;
    // Re-shown even when unchanged: tapping the lit top star must not switch it off.
    ShowStars();
}

void RateGame::_Rate() {
    if (_ratePoint >= 4) log().Info("open store link");
    engine().prefs().SetInt(kRatedKey, 1);
    if (GameObject* p = ratePanel.get()) p->SetActive(false);
    if (GameObject* p = thanksPanel.get()) p->SetActive(true);
}

void RateGame::_Close() {
    if (GameObject* p = prompt.get()) p->SetActive(false);
}

}  // namespace sh
