/*
 * Turns a JSON file of ad cards into card definitions, all or nothing. Checking goes on past a bad
 * card or an unknown key, so one run gathers many problems at once; an unreadable file, a root
 * that is not an object or a missing or empty card list ends it early. One problem of any kind
 * empties the result.
 */
#include "services/HouseCards.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace sh {

std::vector<HouseCardDef> LoadHouseCards(const std::string& file, std::vector<std::string>& errors,
                                         const std::function<bool(const std::string&)>& knownArt) {
    // The caller's list may already hold other errors, so success is judged by growth from this
    // count, not by an empty list.
    const std::size_t before = errors.size();
    auto fail = [&](const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    };
    std::string readError;
    auto text = Files::ReadAll(file, &readError);
    if (!text) {
        fail("file", readError.empty() ? "cannot be read" : readError);
        return {};
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        fail("file", "not a JSON object");
        return {};
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "version" && it.key() != "cards" && it.key() != "note") fail(it.key(), "unknown key");
    if (!j.contains("version") || j["version"] != 1) fail("version", "expected 1");
    std::vector<HouseCardDef> cards;
    const auto list = j.find("cards");
    if (list == j.end() || !list->is_array() || list->empty()) {
        fail("cards", "expected a list of at least one card");
        return {};
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& c = (*list)[i];
        const std::string at = "cards[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            fail(at, "expected an object");
            continue;
        }
        HouseCardDef def;
        for (auto f = c.begin(); f != c.end(); ++f) {
            std::string* into = f.key() == "title" ? &def.title
                                : f.key() == "tip" ? &def.tip
                                : f.key() == "art" ? &def.art
                                                   : nullptr;
            // A value of the wrong type or an empty text leaves its field empty. The check for
            // missing fields below looks at the key's presence, so the same mistake is not
            // reported twice.
            if (!into)
                fail(at + "." + f.key(), "unknown key");
            else if (!f->is_string() || f->get<std::string>().empty())
                fail(at + "." + f.key(), "expected a text");
            else
                *into = f->get<std::string>();
        }
        for (const char* field : {"title", "tip", "art"})
            if (!c.contains(field)) fail(at + "." + field, "missing");
        // An empty art name has been reported by now, and an empty `knownArt` turns the atlas
        // check off.
        if (!def.art.empty() && knownArt && !knownArt(def.art))
            fail(at + ".art", "no sprite \"" + def.art + "\" in the atlas (assets/art/" + def.art + ".svg)");
        // A faulty card is added too; the error count after the loop then discards the whole list.
        cards.push_back(def);
    }
    if (errors.size() != before) return {};
    return cards;
}

}  // namespace sh
