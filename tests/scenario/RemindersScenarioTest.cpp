// The reminders as a desktop player meets them: every start leaves exactly five, timed from that start; a
// start after one has come due shows it at the top of the home screen for a few seconds; one that comes due
// while the game runs is received (logged) by the game.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "scenario/DeathScreenDriver.h"
#include "scenario/KeyDriver.h"
#include "services/MobileNotificationManager.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

using namespace std::chrono;
using Manager = MobileNotificationManager;

GameObject* Notice(GameHarness& game) {
    GameObject* n = game->scene().Find("ReminderNotice");
    return n && n->activeInHierarchy() ? n : nullptr;
}

TEST(RemindersScenario, FiveFromEachStartAndTheDueOneShownAtTheNextStart) {
    system_clock::time_point now = system_clock::from_time_t(1'900'000'000);
    GameHarness game(1, true);
    ASSERT_EQ(game.startError(), "");
    game->clock = [&now] { return now; };
    game.Frames(2);
    std::set<std::string> titles;
    for (const auto& t : game.Find<Manager>()->notificationTitles) titles.insert(t);

    // A second start half an hour later: five again, from the second start, and nothing due yet.
    game.Restart();
    now += minutes(30);
    game->clock = [&now] { return now; };
    game.Frames(2);
    EXPECT_EQ(Notice(game), nullptr);
    const auto file = nlohmann::json::parse(*Files::ReadAll(game.Find<Manager>()->path()));
    ASSERT_EQ(file["reminders"].size(), 5u);
    const std::int64_t start = duration_cast<seconds>(now.time_since_epoch()).count();
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& r = file["reminders"][i];
        EXPECT_EQ(r["due"].get<std::int64_t>(), start + Manager::kMinutesAhead[i] * 60) << i;
        EXPECT_EQ(titles.count(r["title"].get<std::string>()), 1u) << r.dump();
        EXPECT_EQ(r["text"], "");
        EXPECT_EQ(r["channel"], Manager::kChannelId);
    }
    EXPECT_EQ(file["channel"]["importance"], 3);

    // Thirteen hours on, the twelve-hour reminder is due: its title is on the home screen, then goes.
    const std::string dueTitle = file["reminders"][0]["title"];
    game.Restart();
    now += hours(13);
    game->clock = [&now] { return now; };
    game.Frames(2);
    GameObject* notice = Notice(game);
    ASSERT_NE(notice, nullptr) << "no reminder notice at start";
    EXPECT_EQ(notice->transform().Find("Strip/Title")->gameObject().GetComponent<Text>()->text, dueTitle);
    KeyDriver drive{game};
    EXPECT_TRUE(Shown(drive.gp().playBtn.get())) << "the notice is over the home screen";
    EXPECT_TRUE(game->log().Contains("App was opened with notification!"));
    drive.Wait(Manager::kNoticeSeconds + 0.5f);
    EXPECT_EQ(Notice(game), nullptr) << "the notice goes away by itself";

    // Left running for twelve hours more: the first reminder of this start arrives in the running game.
    now += hours(12) + seconds(1);
    drive.Wait(1.5f);
    EXPECT_TRUE(game->log().Contains("Notification received: id 1")) << "no line for a reminder received";
    EXPECT_FALSE(game->log().Contains("Notification received: id 2"));
}

}  // namespace
}  // namespace sh::test
