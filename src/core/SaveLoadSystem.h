#pragma once
// The record store: saved record trees, one file per key in the data folder.
//
// A record with key K (and folder F) lives in root/K.voP (root/F/K.voP). The file is a 32-byte header
// (magic, format version, record type, body length, word-wise FNV-1a 64 checksum of the body) followed by the
// cereal binary archive of the tree: shared records stay shared, null entries stay null and derived furniture
// records come back as their own types. Files are replaced atomically (temporary file, flush, rename) with
// the previous good file kept as K.voP.bak; a load falls back to it when the main file is unreadable or
// missing, and puts it back in place without ever moving the backup, so a kill during that is harmless too.
// Lengths, truth values and numbers in a body are checked as they are read (see RecordArchive.h).
//
//   SaveLoadSystem::Save(engine, *gameStatus, "gamestatus");
//   if (auto run = SaveLoadSystem::LoadOrSetAside<GameStatus>(engine, "gamestatus")) ...
//
// Record types: GameStatus and UserData (each names itself with kRecordName).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DataError.h"

namespace sh {

class Engine;
class Log;
class SaveWriter;

// Where records go. `log` must be set; without `writer` writes happen on the calling thread.
struct RecordStore {
    std::string root;
    Log* log = nullptr;
    SaveWriter* writer = nullptr;
};

enum class LoadStatus { Loaded, Missing, Unreadable };

template <class T>
struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::shared_ptr<T> record;  // set when Loaded
    DataErrors errors;          // when Unreadable: the file's fault, then its backup's when that failed too
    bool fromBackup = false;    // the main file was unreadable and the .bak copy was used
    explicit operator bool() const { return record != nullptr; }
};

class SaveLoadSystem {
public:
    static constexpr std::string_view kExtension = ".voP";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::size_t kHeaderSize = 32;

    // root + "/" + key + ".voP", or root + "/" + folder + "/" + key + ".voP".
    static std::string PathOf(const std::string& root, const std::string& key,
                              const std::string& folder = {});
    // The engine's data folder, log and background writer (when one was added).
    static RecordStore StoreOf(Engine& engine);

    // Whether the record's file or its backup is there (after any pending write of it).
    static bool HasKey(const RecordStore& store, const std::string& key, const std::string& folder = {});
    // Serialises the whole tree now and writes it (in the background when the store has a writer). False,
    // with a log line, when it could not be written; the previous file is kept then.
    template <class T>
    static bool Save(const RecordStore& store, const T& data, const std::string& key,
                     const std::string& folder = {});
    // No file and no backup: logs "save file not found in <path>". A main file that is missing, unreadable or
    // not a regular file: uses the .bak copy if that reads (the broken file is kept as .corrupt and the main
    // file restored from the backup). Symlinks are never followed. Never throws.
    template <class T>
    static LoadResult<T> Load(const RecordStore& store, const std::string& key,
                              const std::string& folder = {});
    // Removes the record, its backup and any unfinished temporary file of it; nothing when there is none.
    static void Delete(const RecordStore& store, const std::string& key, const std::string& folder = {});
    // Removes the temporary files that saves killed half way left in the data folder. Run once at start.
    static void RemoveLeftovers(const RecordStore& store);
    // Load for callers that carry on without the record: an unreadable file is moved aside as .corrupt
    // (with its unreadable backup) and logged, and the result is null as if it were missing.
    template <class T>
    static std::shared_ptr<T> LoadOrSetAside(const RecordStore& store, const std::string& key,
                                             const std::string& folder = {});
    // Moves an unreadable record (and its backup) aside as .corrupt with a log line giving `reason`.
    static void SetAside(const RecordStore& store, const std::string& key, const std::string& folder,
                         const std::string& reason);

    static bool HasKey(Engine& engine, const std::string& key, const std::string& folder = {}) {
        return HasKey(StoreOf(engine), key, folder);
    }
    template <class T>
    static bool Save(Engine& engine, const T& data, const std::string& key, const std::string& folder = {}) {
        return Save(StoreOf(engine), data, key, folder);
    }
    template <class T>
    static LoadResult<T> Load(Engine& engine, const std::string& key, const std::string& folder = {}) {
        return Load<T>(StoreOf(engine), key, folder);
    }
    static void Delete(Engine& engine, const std::string& key, const std::string& folder = {}) {
        Delete(StoreOf(engine), key, folder);
    }
    template <class T>
    static std::shared_ptr<T> LoadOrSetAside(Engine& engine, const std::string& key,
                                             const std::string& folder = {}) {
        return LoadOrSetAside<T>(StoreOf(engine), key, folder);
    }

    // The file's bytes for a tree (header and body), and back; `path` only names the file in errors.
    template <class T>
    static std::string Encode(const T& data);
    template <class T>
    static LoadResult<T> Decode(std::string_view bytes, const std::string& path);
    // A file of `body` with the header a T record gets (for tools and tests that craft bodies).
    template <class T>
    static std::string Frame(std::string_view body);
};

}  // namespace sh
