/*
 * Checks how days of play are counted from the local calendar. The tests set the engine's clock,
 * run the retention check as a start of the game would, then read the results through TimeManager
 * and, in places, from the stored preferences. Those preferences carry over from one simulated
 * start to the next within a test, so the order of the starts matters.
 */
#include <ctime>

#include "core/CoreFixture.h"
#include "core/TimeManager.h"
#include "platform/KeyValueStore.h"

namespace sh {
namespace {

// Local wall-clock time on 1 January 2023 + `day` days.
std::chrono::system_clock::time_point LocalTime(int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mon = 0;
    // The day may run past the month or below 1, because mktime normalises it: day 900 becomes 19
    // June 2025 and day -1 becomes 31 December 2022.
    t.tm_mday = 1 + day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime work out whether summer time applies. A fixed 0 would shift summer times by an
    // hour in zones that have it, and midnight would miss the day boundary.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class TimeManagerTest : public test::CoreTest {
protected:
    void StartOn(int day) {
        engine->clock = [day] { return LocalTime(day); };
        TimeManager::CheckRetention(*engine);
    }
    // The count rises once for each later day with a start, while retention is the distance
    // between the first and last day: 900 and 903 give a count of 2 and a retention of 3.
    void ExpectDays(std::int64_t first, std::int64_t last, int count, int retention) {
        EXPECT_EQ(TimeManager::firstDayPlayed(*engine), first);
        EXPECT_EQ(TimeManager::lastDayPlayed(*engine), last);
        EXPECT_EQ(TimeManager::dayPlayed(*engine), count);
        EXPECT_EQ(TimeManager::retention(*engine), retention);
    }
};

TEST_F(TimeManagerTest, DayNumberCountsLocalMidnights) {
    struct Case {
        int day, hour, minute, second;
        std::int64_t expected;
    } cases[] = {
        {0, 0, 0, 0, 0},      {0, 23, 59, 59, 0}, {1, 0, 0, 0, 1},
        {900, 7, 30, 0, 900}, {-1, 12, 0, 0, 0},  // half a day before the origin truncates toward zero
        {-2, 0, 0, 0, -2},
    };
    for (const Case& c : cases) {
        engine->clock = [c] { return LocalTime(c.day, c.hour, c.minute, c.second); };
        EXPECT_EQ(TimeManager::today(*engine), c.expected)
            << "day " << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST_F(TimeManagerTest, FirstStartSameDayLaterDayAndClockSetBack) {
    StartOn(900);
    ExpectDays(900, 900, 1, 0);
    EXPECT_EQ(engine->prefs().GetString("first_day_played"), "900");
    EXPECT_EQ(engine->prefs().GetString("last_day_played"), "900");

    TimeManager::SetGetDailyGiftToday(*engine, true);
    StartOn(900);
    ExpectDays(900, 900, 1, 0);
    EXPECT_TRUE(TimeManager::getDailyGiftToday(*engine)) << "the same day keeps today's gift";
    EXPECT_EQ(engine->prefs().GetString("get_dailygift_today"), "getdailygift");

    StartOn(903);
    ExpectDays(900, 903, 2, 3);
    EXPECT_FALSE(TimeManager::getDailyGiftToday(*engine));
    // A new day removes the entry altogether instead of storing a false value.
    EXPECT_FALSE(engine->prefs().HasKey("get_dailygift_today"));

    // An earlier date than the last one played changes nothing, so setting the clock back neither
    // adds a day nor lowers the last day.
    StartOn(901);
    ExpectDays(900, 903, 2, 3);
}

TEST_F(TimeManagerTest, DayZeroReadsAsNeverPlayed) {
    StartOn(0);
    ExpectDays(0, 0, 1, 0);
    EXPECT_EQ(engine->prefs().GetString("first_day_played"), "0");
    StartOn(0);
    ExpectDays(0, 0, 1, 0);
    // A stored 0 cannot be told from no entry, so this start counts as the first: day 2 becomes
    // the first day and the count stays 1 instead of reaching 2.
    StartOn(2);
    ExpectDays(2, 2, 1, 0);
}

TEST_F(TimeManagerTest, DamagedDayEntryCountsAsMissing) {
    // The entry begins with digits, so a lenient parser would take it as 12. It has to be dropped
    // whole, which makes day 40 the first day.
    engine->prefs().SetString("first_day_played", "12x");
    StartOn(40);
    ExpectDays(40, 40, 1, 0);
}

}  // namespace
}  // namespace sh
