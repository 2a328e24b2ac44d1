/*
 * Formats data file faults as text and judges a file's version value. The list formatters both
 * build on FormatDataError, so a fault reads the same in either.
 */
#include "platform/DataError.h"

namespace sh {

// File "a.json", path "version" and what "missing" give "a.json: version: missing"; an empty file
// name becomes "(data)".
std::string FormatDataError(const DataError& e) {
    std::string line = e.file.empty() ? std::string("(data)") : e.file;
    if (!e.path.empty()) line += ": " + e.path;
    return line + ": " + e.what;
}

std::string FormatDataErrors(const DataErrors& errors) {
    std::string text;
    for (const DataError& e : errors) text += (text.empty() ? "" : "\n") + FormatDataError(e);
    return text;
}

DataError CannotRead(const std::string& file, const std::string& why) {
    return {file, "", why.empty() ? "cannot be read" : "cannot be read (" + why + ")"};
}

std::vector<std::string> FormatEach(const DataErrors& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors) lines.push_back(FormatDataError(e));
    return lines;
}

// A null `version` means the key is absent. Type is checked before range, since reading the number
// is only meaningful for an integer; no value returned means the version is accepted.
std::optional<DataError> CheckVersionValue(const std::string& file, const nlohmann::json* version, int newest,
                                           MissingVersion missing, bool hasOldFormatKey) {
    const std::string key = kVersionKey;
    const std::string wanted = "\"" + key + "\": " + std::to_string(newest);
    if (!version) {
        if (missing == MissingVersion::IsOne) return std::nullopt;
        // The message is the fix: whoever adds a data file copies it from here.
        return DataError{file, key,
                         "missing; add " + wanted + " as the first key of the file" +
                             (hasOldFormatKey ? " (in place of \"format\")" : "")};
    }
    if (!version->is_number_integer())
        return DataError{
            file, key,
            "expected a whole number such as " + std::to_string(newest) + ", found " + version->dump()};
    // A huge unsigned number would turn negative as a long long, 18446744073709551615 into -1, and
    // be reported as below 1. Capping it at 2147483647 gets it reported as too new instead, with
    // the capped number in the message.
    const long long v = version->is_number_unsigned() && version->get<unsigned long long>() > 0x7fffffffULL
                            ? 0x7fffffffLL
                            : version->get<long long>();
    if (v > newest)
        return DataError{file, key,
                         std::to_string(v) + " is newer than this build reads (" + std::to_string(newest) +
                             "); it was written by a later version of the game"};
    if (v < 1) return DataError{file, key, std::to_string(v) + " is not a version (they start at 1)"};
    return std::nullopt;
}

}  // namespace sh
