/*
 * Keeps a schedule of reminders in a file across runs of the game. Each start first reads the
 * schedule left by the previous one and shows the latest reminder that has come due, then replaces
 * the file with a new set counted from the present moment. Two timed sequences run beside the
 * game: one logs reminders that come due meanwhile, the other takes the notice off the screen. Due
 * times are compared with the engine's clock in whole seconds.
 */
#include "services/MobileNotificationManager.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/SaveWriter.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace sh {

std::string MobileNotificationManager::path() const {
    return Files::Join(engine().dataFolder(), kFileName);
}

std::vector<MobileNotificationManager::Reminder> MobileNotificationManager::ReadSchedule() const {
    std::vector<Reminder> out;
    // A missing file gives an empty list without a warning, as on a first start.
    auto text = Files::ReadAll(path());
    if (!text) return out;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("reminders") || !j["reminders"].is_array()) {
        log().Warning(path() + ": not a reminder schedule; it is written afresh");
        return out;
    }
    for (const auto& r : j["reminders"])
        if (r.is_object() && r.value("due", nlohmann::json()).is_number_integer())
            out.push_back({r.value("title", std::string()), r["due"].get<std::int64_t>()});
    return out;
}

void MobileNotificationManager::Start() {
    using namespace std::chrono;
    const std::int64_t now = duration_cast<seconds>(engine().clock().time_since_epoch()).count();
    // A reminder that came due since the last start is what "opened" the game on a desktop.
    const Reminder* latest = nullptr;
    // Read before the new schedule is written over it. The list also needs a name of its own,
    // because `latest` points into it until the notice is shown.
    const auto previous = ReadSchedule();
    for (const auto& r : previous)
        if (r.due <= now && (!latest || r.due > latest->due)) latest = &r;
    if (latest) {
        openedTitle = latest->title;
        log().Info("App was opened with notification!");
        ShowNotice(openedTitle);
    }

    // Cancelling every pending reminder is writing the schedule afresh.
    nlohmann::ordered_json file;
    file["version"] = 1;
    file["channel"] = {{"id", kChannelId},
                       {"name", "messagechannel name"},
                       {"importance", 3},
                       {"description", "Generic notifications"}};
    file["reminders"] = nlohmann::ordered_json::array();
    // Dice of their own, so that the reminders leave the game's seeded draws alone.
    Random dice(static_cast<std::uint64_t>(now) ^ engine().options().seed);
    for (int minutes : kMinutesAhead) {
        std::string title;
        // With no titles set, the reminders are still scheduled, with an empty title.
        if (!notificationTitles.empty())
            title = notificationTitles[static_cast<std::size_t>(
                dice.Range(0, static_cast<int>(notificationTitles.size())))];
        // Kept in memory as well as in the file. The offsets ascend, so this list is sorted by due
        // time, which the receiving sequence relies on. The first is 720 * 60 = 43200 seconds
        // ahead, the last 5760 * 60 = 345600.
        scheduled.push_back({title, now + minutes * 60});
        file["reminders"].push_back({{"title", title},
                                     {"text", ""},
                                     {"smallIcon", "default"},
                                     {"largeIcon", "default"},
                                     {"color", {0, 1, 0, 1}},
                                     {"channel", kChannelId},
                                     {"due", now + minutes * 60}});
    }
    // Started only once `scheduled` is filled, since the sequence ends when it has passed the last
    // entry.
    StartSequence(ReceiveWhileRunning(), "reminders-received");
    std::string bytes = file.dump(1) + "\n";
    // The save writer takes the bytes when there is one; otherwise the file is written here and a
    // failure is only logged, so the game starts either way.
    if (SaveWriter* writer = engine().GetSystem<SaveWriter>())
        writer->Enqueue(path(), std::move(bytes), {});
    else if (Files::Result r = Files::WriteAtomic(path(), bytes); !r)
        log().Warning(r.error);
}

void MobileNotificationManager::ShowNotice(const std::string& title) {
    Scene& scene = engine().scene();
    // Created under this component's own transform, so the notice belongs to the object that shows
    // it.
    GameObject* root = scene.CreateGameObject("ReminderNotice", &transform());
    root->AddComponent<Canvas>()->sortingOrder = 50;
    root->AddComponent<RectTransform>();
    GameObject* strip = scene.CreateGameObject("Strip", &root->transform());
    strip->AddComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {1100, 110});
    Image* back = strip->AddComponent<Image>();
    back->sprite = "ui/panel";
    back->raycastTarget = false;
    GameObject* label = scene.CreateGameObject("Title", &strip->transform());
    label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0});
    Text* t = label->AddComponent<Text>();
    t->text = title;
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color{0.93f, 0.88f, 0.76f, 1};
    t->raycastTarget = false;
    // Has to be set before the sequence below, which finds the notice through this reference.
    notice = root;
    StartSequence(HideNoticeLater(), "reminder-notice");
}

Task MobileNotificationManager::ReceiveWhileRunning() {
    using namespace std::chrono;
    for (std::size_t next = 0; next < scheduled.size();) {
        // The wait only sets how often the clock is looked at. Due times are compared with the
        // clock itself, so a long pause does not shift them.
        co_await RealSeconds{1};
        const std::int64_t now = duration_cast<seconds>(engine().clock().time_since_epoch()).count();
        // Several reminders may have come due since the last look, and all of them are logged in
        // one pass. The loop stops at the first one still ahead, as the later ones are due later
        // still. Ids count from 1, so entry 0 is logged as id 1.
        for (; next < scheduled.size() && scheduled[next].due <= now; ++next)
            log().Info("Notification received: id " + std::to_string(next + 1) + ", title \"" +
                       scheduled[next].title + "\", text \"\", channel " + kChannelId);
    }
}

Task MobileNotificationManager::HideNoticeLater() {
    co_await RealSeconds{kNoticeSeconds};
    // The notice may be gone after the wait, hence the test. It is switched off, not destroyed.
    if (GameObject* n = notice.get()) n->SetActive(false);
}

}  // namespace sh
