#pragma once
// File helpers for the data folder: whole-file reads, and writes that never leave a half-written file.
#include <optional>
#include <string>
#include <string_view>

namespace sh::Files {

struct Result {
    bool ok = true;
    std::string error;  // what went wrong, naming the file
    explicit operator bool() const { return ok; }
};

// Writes `bytes` to a temporary file in the same folder, checks every write, flushes it to disk, renames it
// over `path` and flushes the folder. When `backupPath` is given and `path` exists, the old file is kept
// there first. On failure the old file stays as it was and the temporary file is removed.
Result WriteAtomic(const std::string& path, std::string_view bytes, const std::string& backupPath = {});
// The whole file, or nothing (with the reason in `error`).
std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr);
bool Exists(const std::string& path);
// Removes the file if it exists; true if it is gone afterwards.
bool Remove(const std::string& path);
// Renames `path` to `path + suffix`, replacing an older file of that name.
Result MoveAside(const std::string& path, const std::string& suffix);
// Creates the folder and its parents; true if it exists afterwards.
bool CreateDirectories(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);

}  // namespace sh::Files
