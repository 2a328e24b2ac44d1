/*
 * Turns the engine's clock into a local day number and keeps the play-day counters in the
 * key-value store. The functions hold no state of their own: each takes the engine and reads or
 * writes one key. CheckRetention joins them: it takes today's number and the stored first day,
 * then starts the counters, moves them on or leaves them alone. Day numbers are stored as strings
 * and come back through ReadDay, while the two counts are plain integers.
 */
#include "core/TimeManager.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <string>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace sh {

namespace {

// Seconds of local wall-clock time since 1970-01-01 00:00 (local), ignoring the zone's offset changes.
std::int64_t LocalSeconds(std::chrono::system_clock::time_point t) {
    std::time_t raw = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&raw, &local);
    using namespace std::chrono;
    auto date = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                day{static_cast<unsigned>(local.tm_mday)};
    // The local date is counted as if it were UTC, so every calendar day is exactly 86400 seconds
    // long, even when the clocks change. 2 January 1970, 01:00 local, gives 1 * 86400 + 3600 =
    // 90000.
    std::int64_t days = sys_days(date).time_since_epoch().count();
    return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::int64_t ReadDay(Engine& engine, const char* key) {
    std::string s = engine.prefs().GetString(key);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number: "12x" parses as 12 but stops before the end, so it reads
    // as 0, as do an empty string and a value too large for 64 bits.
    if (ec != std::errc{} || end != s.data() + s.size()) return 0;
    return v;
}

}  // namespace

std::int64_t TimeManager::today(Engine& engine) {
    using namespace std::chrono;
    const std::int64_t origin = sys_days(year{2023} / January / 1).time_since_epoch().count() * 86400;
    // 3 January 2023, 10:00 gives 208800 / 86400 = 2. Noon on 31 December 2022 gives -43200 /
    // 86400 = 0, the same number as 1 January.
    return (LocalSeconds(engine.clock()) - origin) / 86400;  // integer division truncates toward zero
}

std::int64_t TimeManager::firstDayPlayed(Engine& engine) {
    return ReadDay(engine, kFirstDayPlayed);
}
void TimeManager::SetFirstDayPlayed(Engine& engine, std::int64_t day) {
    engine.prefs().SetString(kFirstDayPlayed, std::to_string(day));
}
std::int64_t TimeManager::lastDayPlayed(Engine& engine) {
    return ReadDay(engine, kLastDayPlayed);
}
void TimeManager::SetLastDayPlayed(Engine& engine, std::int64_t day) {
    engine.prefs().SetString(kLastDayPlayed, std::to_string(day));
}
int TimeManager::retention(Engine& engine) {
    return engine.prefs().GetInt(kRetention);
}
void TimeManager::SetRetention(Engine& engine, int days) {
    engine.prefs().SetInt(kRetention, days);
}
int TimeManager::dayPlayed(Engine& engine) {
    return engine.prefs().GetInt(kDayPlayed);
}
void TimeManager::SetDayPlayed(Engine& engine, int days) {
    engine.prefs().SetInt(kDayPlayed, days);
}
bool TimeManager::getDailyGiftToday(Engine& engine) {
    return engine.prefs().HasKey(kGetDailyGiftToday);
}
void TimeManager::SetGetDailyGiftToday(Engine& engine, bool taken) {
    if (taken)
        engine.prefs().SetString(kGetDailyGiftToday, "getdailygift");
    else
        engine.prefs().DeleteKey(kGetDailyGiftToday);
}

void TimeManager::CheckRetention(Engine& engine) {
    std::int64_t d = today(engine);
    std::int64_t first = firstDayPlayed(engine);
    if (first != 0) {
        // With first day 100, last day 102 and today 105, the last day becomes 105, the retention
        // 5 and the days played go up by one, however many days were skipped.
        if (lastDayPlayed(engine) < d) {
            SetLastDayPlayed(engine, d);
            SetRetention(engine, static_cast<int>(d - first));
            SetDayPlayed(engine, dayPlayed(engine) + 1);
            SetGetDailyGiftToday(engine, false);
        }
        return;
    }
    SetFirstDayPlayed(engine, d);
    SetLastDayPlayed(engine, d);
    SetDayPlayed(engine, 1);
}

}  // namespace sh
