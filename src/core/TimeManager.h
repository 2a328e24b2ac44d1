#pragma once
// Calendar days of play, kept in the engine's key-value store: the first and last day the game was started,
// how many distinct days, the retention (days since the first) and whether today's daily gift was taken.
// Days are counted from 1 January 2023, 00:00 local time, by the engine's clock.
#include <cstdint>

namespace sh {

class Engine;

class TimeManager {
public:
    static constexpr const char* kFirstDayPlayed = "first_day_played";
    static constexpr const char* kLastDayPlayed = "last_day_played";
    static constexpr const char* kRetention = "retention";
    static constexpr const char* kDayPlayed = "day_played";
    static constexpr const char* kGetDailyGiftToday = "get_dailygift_today";

    // Whole days from 1 January 2023 00:00 to now, both local wall-clock time, truncated toward zero.
    static std::int64_t today(Engine& engine);

    // 0 when missing (or not a number). Stored as decimal strings.
    static std::int64_t firstDayPlayed(Engine& engine);
    static void SetFirstDayPlayed(Engine& engine, std::int64_t day);
    static std::int64_t lastDayPlayed(Engine& engine);
    static void SetLastDayPlayed(Engine& engine, std::int64_t day);
    static int retention(Engine& engine);
    static void SetRetention(Engine& engine, int days);
    static int dayPlayed(Engine& engine);
    static void SetDayPlayed(Engine& engine, int days);
    // Only the key's presence counts; false deletes it.
    static bool getDailyGiftToday(Engine& engine);
    static void SetGetDailyGiftToday(Engine& engine, bool taken);

    // The day check, once per start of the application. A new day (later than the last counted one)
    // counts one more day played and clears the daily gift; the same day or a clock set back changes
    // nothing. Day 0 reads as "never played", so a first start on that day initialises again next time.
    static void CheckRetention(Engine& engine);
};

}  // namespace sh
