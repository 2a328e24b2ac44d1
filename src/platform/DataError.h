#pragma once
// The one shape of a fault in a data file: which file, where in it, what is wrong. Every loader reports
// faults this way, and one formatter turns them into the line the log, `--check-data` and the start-up
// message show, so a fault reads the same wherever it surfaces.
//
//   Loaded<PhysicsSettings> physics = PhysicsSettings::Load(file);
//   if (!physics) for (const DataError& e : physics.errors) log.Error(FormatDataError(e));
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sh {

struct DataError {
    std::string file;  // as it was opened
    std::string path;  // where in the file ("root.children[2].name", "version"); empty: the file as a whole
    std::string what;  // what is wrong, and where it can, what to write instead
    bool operator==(const DataError&) const = default;
};
using DataErrors = std::vector<DataError>;

// "file: path: what", without the path when the fault is the whole file's.
std::string FormatDataError(const DataError& error);
// One formatted error a line.
std::string FormatDataErrors(const DataErrors& errors);
// Each error formatted, in order.
std::vector<std::string> FormatEach(const DataErrors& errors);

// A place in a data file, for checks that report below it: `site.At(".field", "what")`.
struct DataSite {
    std::string file;
    std::string path;
    DataError At(const std::string& below, std::string what) const {
        return {file, path + below, std::move(what)};
    }
};

// A file that is missing or cannot be opened; `why` is what the file system said.
DataError CannotRead(const std::string& file, const std::string& why);

// What a loader read, or every fault that kept it from reading it.
template <class T>
struct Loaded {
    std::optional<T> value;  // set when there are no errors
    DataErrors errors;

    Loaded() = default;
    Loaded(T v) : value(std::move(v)) {}
    Loaded(DataError e) : errors{std::move(e)} {}
    Loaded(DataErrors e) : errors(std::move(e)) {}

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

// Every data file names the layout it is written in by this key, first in the file: {"version": 1, ...}.
inline constexpr const char* kVersionKey = "version";

// Files the player already has (saves, settings, remote values) were written before they carried the key:
// those read a missing one as version 1. Files shipped with the game must have it.
enum class MissingVersion { Error, IsOne };

// What a file's version says: the version to read it as, or why it cannot be read.
std::optional<DataError> CheckVersionValue(const std::string& file, const nlohmann::json* version, int newest,
                                           MissingVersion missing, bool hasOldFormatKey);

// Checks `doc`'s version against the newest this build reads. Null when the file can be read.
template <class Json>
std::optional<DataError> CheckVersion(const Json& doc, const std::string& file, int newest,
                                      MissingVersion missing = MissingVersion::Error) {
    if (!doc.is_object()) return DataError{file, "", "expected an object with \"version\" first"};
    const auto it = doc.find(kVersionKey);
    if (it == doc.end()) return CheckVersionValue(file, nullptr, newest, missing, doc.contains("format"));
    const nlohmann::json value = *it;
    return CheckVersionValue(file, &value, newest, missing, false);
}

}  // namespace sh
