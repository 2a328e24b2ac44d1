#pragma once
// Five reminders at each start, 12 hours to 4 days ahead. Here they are written to reminders.json in the
// data folder with their due times (Unix seconds), and a reminder that has come due by the next start is
// shown then as a notice on the home screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;

enum class NotificationIconType { LargeIcon = 0, SmallIcon = 1 };

class MobileNotificationManager : public Component {
public:
    static constexpr const char* kFileName = "reminders.json";
    static constexpr const char* kChannelId = "message_channel_id";
    static constexpr int kMinutesAhead[5] = {720, 1440, 2880, 4320, 5760};
    static constexpr float kNoticeSeconds = 5;

    std::vector<std::string> notificationTitles;    // level data, at least one
    std::vector<std::string> notificationMessages;  // level data, not used by the schedule
    int iconType = 0;                               // level data, not used by the schedule

    struct Reminder {
        std::string title;
        std::int64_t due = 0;  // Unix seconds
    };
    // The reminders of the file, or none when it is missing or unreadable (logged).
    std::vector<Reminder> ReadSchedule() const;
    std::string path() const;
    // The title of the reminder that opened this start, or empty.
    const std::string& openedWith() const { return openedTitle; }

    void Start() override;

private:
    void ShowNotice(const std::string& title);
    Task HideNoticeLater();
    // A reminder that comes due while the game runs is received by the game itself, as a phone hands it to
    // the running application: logged, not shown.
    Task ReceiveWhileRunning();
    std::vector<Reminder> scheduled;
    std::string openedTitle;
    Ref<GameObject> notice;
};

}  // namespace sh
