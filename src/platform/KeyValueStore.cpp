/*
 * Keeps settings as ints, floats and strings in a map and mirrors them to a versioned JSON file.
 * Construction loads the file, setters raise `changed` when the map differs, and the flush methods
 * write the whole map while that flag is up. Flush writes at once and also runs on destruction;
 * FlushInBackground hands the text to a LineWriter and hears the result later. Both number their
 * writes through `handedOver`, so the report of an outdated write is ignored.
 */
#include "platform/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/DataError.h"
#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/Log.h"

namespace sh {

namespace {
constexpr int kFormatVersion = 1;
}

KeyValueStore::KeyValueStore(std::string filePath, Log& logRef) : path(std::move(filePath)), log(logRef) {
    Load();
}

KeyValueStore::~KeyValueStore() {
    Flush();
}

void KeyValueStore::Load() {
    // A first start has no file, which is no error: the store is simply empty.
    if (!Files::Exists(path)) return;
    std::string error;
    auto text = Files::ReadAll(path, &error);
    std::optional<DataError> problem;
    if (!text) {
        problem = CannotRead(path, error);
    } else {
        try {
            auto j = nlohmann::json::parse(*text);
            // Files from before the version key are version 1; the next write adds the key.
            if (auto bad = CheckVersion(j, path, kFormatVersion, MissingVersion::IsOne)) throw *bad;
            if (!j.contains(kVersionKey)) changed = true;
            if (!j.contains("values") || !j["values"].is_object())
                throw DataError{path, "values", "missing, or not an object of settings"};
            for (auto& [k, v] : j["values"].items()) {
                // One bad entry (hand-edited, or written by an older build) costs that entry, not the file.
                std::string bad = ReadEntry(k, v);
                if (!bad.empty()) {
                    log.Error("settings: " + FormatDataError({path, "values." + k, bad}) + "; entry dropped");
                    changed = true;  // the next write leaves it out
                }
            }
        } catch (const DataError& e) {
            problem = e;
        } catch (const std::exception& e) {
            problem = DataError{path, "", std::string("not valid JSON: ") + e.what()};
        }
        if (problem) {
            // Nothing half-read is kept. A missing version key may already have raised `changed`;
            // lowering it means no write happens until a setting changes.
            values.clear();
            changed = false;
        }
    }
    if (problem) {
        log.Error("settings file unreadable, starting with defaults (" + FormatDataError(*problem) +
                  "); kept as " + path + ".corrupt");
        // Moved away so that the next flush does not replace the player's old file.
        Files::MoveAside(path, ".corrupt");
    }
}

// Stores the entry and returns an empty text, or returns the reason and stores nothing. The JSON
// form picks the type: 1 becomes an int, 1.0 a float. An integer such as 3000000000 is refused,
// being above 2147483647.
std::string KeyValueStore::ReadEntry(const std::string& key, const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // Unsigned or wider than an int: it would wrap.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                   : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
            return "integer out of range";
        values[key] = v.get<int>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return "number out of range";
        values[key] = static_cast<float>(d);
    } else if (v.is_string()) {
        values[key] = v.get<std::string>();
    } else {
        return "not an int, float or string";
    }
    return {};
}

// The stored type must match: a float 2.0 read through GetInt gives the default, with no
// conversion. The other getters work alike.
int KeyValueStore::GetInt(const std::string& key, int d) const {
    auto it = values.find(key);
    if (it == values.end()) return d;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return d;
}

float KeyValueStore::GetFloat(const std::string& key, float d) const {
    auto it = values.find(key);
    if (it == values.end()) return d;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return d;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& d) const {
    auto it = values.find(key);
    if (it == values.end()) return d;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return d;
}

void KeyValueStore::Set(const std::string& key, Value v) {
    auto it = values.find(key);
    // Setting an equal value causes no write. The type is part of the comparison, so replacing int
    // 1 with float 1.0 counts as a change.
    if (it != values.end() && it->second == v) return;
    values[key] = std::move(v);
    changed = true;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: the file would hold null, and the next start would lose the entry.
    if (!std::isfinite(value)) {
        log.Error("settings: " + key + " not stored: " + std::to_string(value) + " is not a finite number");
        return;
    }
    Set(key, value);
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
bool KeyValueStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (values.erase(key)) changed = true;
}

void KeyValueStore::DeleteAll() {
    if (!values.empty()) changed = true;
    values.clear();
}

std::string KeyValueStore::Serialize() const {
    nlohmann::json vals = nlohmann::json::object();
    // Each value is written as its own JSON type, which is how ReadEntry recognises it on the next
    // load.
    for (auto& entry : values) std::visit([&](auto& x) { vals[entry.first] = x; }, entry.second);
    nlohmann::json j{{"version", kFormatVersion}, {"values", vals}};
    return j.dump(2) + "\n";
}

void KeyValueStore::WriteFailed(const std::string& error) {
    // Stays dirty, so the next frame tries again.
    if (!failing) log.Error("settings not saved, the previous file is kept: " + error);
    failing = true;
    changed = true;
}

void KeyValueStore::Flush() {
    if (!changed) return;
    ++handedOver;  // a background write still to report is older than this one
    auto r = Files::WriteAtomic(path, Serialize());
    if (!r) {
        WriteFailed(r.error);
        return;
    }
    failing = false;
    changed = false;
}

void KeyValueStore::FlushInBackground(LineWriter& writer) {
    if (!changed) return;
    // Lowered before the result is known, so a setting changed during the write raises it again
    // and reaches the next one.
    changed = false;
    const unsigned mine = ++handedOver;
    writer.Replace(path, Serialize(), [this, mine](const std::string& error) {
        // If write 1 reports after write 2 was handed over, 1 differs from 2 and the report is
        // dropped: write 2 holds the whole map, so its own result is the one that counts.
        if (mine != handedOver) return;
        if (error.empty())
            failing = false;
        else
            WriteFailed(error);
    });
}

}  // namespace sh
