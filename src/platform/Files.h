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

// What is at a path, without following a symlink there.
enum class Kind { None, File, Folder, Link, Other };
Kind KindOf(const std::string& path);
// "a folder", "a symlink", ... for messages.
const char* Describe(Kind kind);

// Writes `bytes` to a new temporary file of a unique name in the same folder (created exclusively, never
// through a symlink), checks every write, flushes it to disk, renames it over `path` and flushes the folder.
// When `backupPath` is given and `path` is a regular file, the old file is kept there first. On failure the
// old file stays as it was and the temporary file is removed. A symlink at `path` is replaced, never written
// through.
Result WriteAtomic(const std::string& path, std::string_view bytes, const std::string& backupPath = {});
// The whole file, or nothing (with the reason in `error`). With `followLink` false a symlink is refused.
std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr,
                                   bool followLink = true);
bool Exists(const std::string& path);
// Removes the file if it exists; true if it is gone afterwards.
bool Remove(const std::string& path);
// Renames `path` (a file, folder or symlink) to `path + suffix`, replacing an older file of that name; when
// that name is held by something rename cannot replace, a numbered name is used instead.
Result MoveAside(const std::string& path, const std::string& suffix);
// Keeps a copy of the file as `path + suffix` and leaves `path` where it is.
Result CopyAside(const std::string& path, const std::string& suffix);
// Removes the temporary files WriteAtomic leaves behind when it is killed: those in `folder` (not below)
// whose names start with `prefix`. Returns how many were removed.
int RemoveTemporaries(const std::string& folder, const std::string& prefix = {});
// Creates the folder and its parents; true if it exists afterwards.
bool CreateDirectories(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);

}  // namespace sh::Files
