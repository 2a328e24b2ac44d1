/*
 * Saves record trees as framed files and loads them back, with a backup file to fall back on. Save
 * has Encode serialise the tree behind an empty header, fills that header in from the finished
 * body, then hands the bytes to the background writer or writes them itself. Load goes the other
 * way: ReadRecord fetches the file and Decode checks the header before the archive touches the
 * body. When the main file fails, the backup goes through the same steps and is written back as
 * the main file. HasKey, Load, Delete and SetAside first wait for a pending write of their path,
 * so they act on what the last Save left.
 */
#include "core/SaveLoadSystem.h"

#include <cereal/archives/binary.hpp>
#include <cereal/types/polymorphic.hpp>
#include <cstring>
#include <exception>
#include <ostream>
#include <streambuf>

#include "core/BookCaseStatus.h"
#include "core/DoorStatus.h"
#include "core/GameStatus.h"
#include "core/LockPartStatus.h"
#include "core/RecordArchive.h"
#include "core/SaveWriter.h"
#include "core/TableStatus.h"
#include "core/UserData.h"
#include "core/VisibleItemStatus.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

// Every record that a furniture list can hold, under names that stay fixed whatever the C++ namespace.
// This must sit in the translation unit that does the serialising, so the bindings are always linked.
CEREAL_REGISTER_TYPE_WITH_NAME(sh::FurniteStatus, "FurniteStatus")
CEREAL_REGISTER_TYPE_WITH_NAME(sh::DoorStatus, "DoorStatus")
CEREAL_REGISTER_TYPE_WITH_NAME(sh::BookCaseStatus, "BookCaseStatus")
CEREAL_REGISTER_TYPE_WITH_NAME(sh::LockPartStatus, "LockPartStatus")
CEREAL_REGISTER_TYPE_WITH_NAME(sh::TableStatus, "TableStatus")
CEREAL_REGISTER_TYPE_WITH_NAME(sh::VisibleItemStatus, "VisibleItemStatus")

namespace sh {

namespace {

constexpr char kMagic[4] = {'S', 'H', 'R', 'C'};

// FNV-1a 64 taken a little-endian 8-byte word at a time (then the tail byte by byte): several times faster
// than byte steps, and each step is still a bijection of the running value, so any single damaged word
// always changes the sum.
std::uint64_t Checksum(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    // A 12-byte body takes one word step and then four byte steps. Building the word by shifts
    // gives the same sum on a machine of either byte order.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        for (int b = 0; b < 8; ++b)
            w |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
        // The multiplier must stay odd: that is what makes the product reversible modulo 2^64, so
        // two different running values cannot merge here.
        h = (h ^ w) * kPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    // Folds the high half into the low half. This step is reversible too, so sums that differed
    // before it still differ after it.
    return h ^ (h >> 32);
}

// 32-bit FNV-1a of the record's name, which squeezes a name of any length into the header's
// four-byte tag. Changing a type's kRecordName changes its tag, and Decode then refuses the files
// saved under the old name.
std::uint32_t RecordTag(std::string_view name) {
    std::uint32_t h = 0x811c9dc5u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x01000193u;
    }
    return h;
}

// The header is written little-endian whatever the machine, so it can always be checked.
void PutLE(char* at, std::uint64_t v, int bytes) {
    // Lowest byte first: 0x0102 in four bytes becomes 02 01 00 00.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
std::uint64_t GetLE(const char* at, int bytes) {
    std::uint64_t v = 0;
    // Going through unsigned char matters where char is signed: a byte of 0xff would otherwise
    // widen to a negative number and set all the higher bits of the result.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

// Header layout: magic[4], version u32, record tag u32, reserved u32, body length u64, checksum u64 (of the
// body).
constexpr std::size_t kVersionAt = 4, kTagAt = 8, kLengthAt = 16, kChecksumAt = 24;

// Appends to a string without the copy an ostringstream makes.
class StringSink : public std::streambuf {
public:
    explicit StringSink(std::string& out) : out(out) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        out.append(s, static_cast<std::size_t>(n));
        return n;
    }
    // The sink sets up no buffer, so a character put singly arrives here while blocks go to
    // xsputn. not_eof makes the result differ from eof even when c is eof, because returning eof
    // would tell the stream that the write failed.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) out.push_back(static_cast<char>(c));
        return traits_type::not_eof(c);
    }

private:
    std::string& out;
};

// Fills in the header in front of the body that follows it in `file`.
void WriteHeader(std::string& file, std::string_view recordName) {
    // The file must already hold at least kHeaderSize bytes, or the subtraction wraps around. The
    // view points into the same string, which is fine because the writes below fill existing bytes
    // and do not resize it.
    std::string_view body(file.data() + SaveLoadSystem::kHeaderSize,
                          file.size() - SaveLoadSystem::kHeaderSize);
    // The reserved bytes 12 to 15 are not written here; they are zero because Encode and Frame
    // both start from a zero-filled header.
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    PutLE(file.data() + kVersionAt, SaveLoadSystem::kFormatVersion, 4);
    PutLE(file.data() + kTagAt, RecordTag(recordName), 4);
    PutLE(file.data() + kLengthAt, body.size(), 8);
    PutLE(file.data() + kChecksumAt, Checksum(body), 8);
}

std::string MainPath(const RecordStore& store, const std::string& key, const std::string& folder) {
    return SaveLoadSystem::PathOf(store.root, key, folder);
}
// Added after the full file name, so "gamestatus.voP" is backed up as "gamestatus.voP.bak".
std::string BackupPath(const std::string& path) {
    return path + std::string(SaveLoadSystem::kBackupSuffix);
}

void WaitForWrites(const RecordStore& store, const std::string& path) {
    if (store.writer) store.writer->WaitFor(path);
}

}  // namespace

std::string SaveLoadSystem::PathOf(const std::string& root, const std::string& key,
                                   const std::string& folder) {
    std::string file = key + std::string(kExtension);
    if (folder.empty()) return root + "/" + file;
    return root + "/" + folder + "/" + file;
}

RecordStore SaveLoadSystem::StoreOf(Engine& engine) {
    return {engine.dataFolder(), &engine.log(), engine.GetSystem<SaveWriter>()};
}

bool SaveLoadSystem::HasKey(const RecordStore& store, const std::string& key, const std::string& folder) {
    std::string path = MainPath(store, key, folder);
    WaitForWrites(store, path);
    // A backup alone counts, since Load can recover from it. A folder or a symlink at either path
    // counts as well, so true does not promise that Load will succeed.
    return Files::KindOf(path) != Files::Kind::None || Files::KindOf(BackupPath(path)) != Files::Kind::None;
}

template <class T>
std::string SaveLoadSystem::Encode(const T& data) {
    std::string out;
    out.reserve(std::size_t{1} << 17);  // a full run is about 90 KB; saves the regrowth copies
    // Leaves room for the header, so the archive appends the body right behind it and nothing has
    // to be moved afterwards.
    out.resize(kHeaderSize);
    {
        // The archive and the stream end with this block, before WriteHeader measures and sums the
        // body. Anything written after that call would make the length and checksum wrong.
        StringSink sink(out);
        std::ostream stream(&sink);
        cereal::BinaryOutputArchive archive(stream);
        archive(data);
    }
    WriteHeader(out, T::kRecordName);
    return out;
}

template <class T>
std::string SaveLoadSystem::Frame(std::string_view body) {
    std::string out(kHeaderSize, '\0');
    out.append(body);
    WriteHeader(out, T::kRecordName);
    return out;
}

template <class T>
LoadResult<T> SaveLoadSystem::Decode(std::string_view bytes, const std::string& path) {
    LoadResult<T> r;
    // Set up front so that each early return below reports a failure; the status changes just
    // once, after the whole body has been read.
    r.status = LoadStatus::Unreadable;
    if (bytes.size() < kHeaderSize) {
        r.errors.push_back(
            {path, "header",
             "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header"});
        return r;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        r.errors.push_back({path, "header", "not a saved record (wrong magic)"});
        return r;
    }
    // Tested before the tag, length and checksum, so those fields are not interpreted for a file
    // of another format version.
    if (auto v = GetLE(bytes.data() + kVersionAt, 4); v != kFormatVersion) {
        r.errors.push_back(
            {path, "header",
             "format version " + std::to_string(v) + ", this build reads " + std::to_string(kFormatVersion)});
        return r;
    }
    if (GetLE(bytes.data() + kTagAt, 4) != RecordTag(T::kRecordName)) {
        r.errors.push_back(
            {path, "header", "holds another kind of record, not " + std::string(T::kRecordName)});
        return r;
    }
    std::string_view body = bytes.substr(kHeaderSize);
    // The lengths must match exactly. A file cut to 90 bytes whose header says 68 has a body of 58
    // bytes and is refused here, before the checksum is worked out.
    if (auto length = GetLE(bytes.data() + kLengthAt, 8); length != body.size()) {
        r.errors.push_back({path, "body",
                            "truncated: " + std::to_string(body.size()) + " bytes, the header says " +
                                std::to_string(length)});
        return r;
    }
    if (GetLE(bytes.data() + kChecksumAt, 8) != Checksum(body)) {
        r.errors.push_back({path, "body", "checksum mismatch, the content is damaged"});
        return r;
    }
    try {
        auto record = std::make_shared<T>();
        // The archive reads straight from the caller's bytes, so they must stay alive until
        // decoding ends.
        RecordInputArchive archive(body.data(), body.size());
        archive(*record);
        // A body can pass the checksum and still be longer than what T reads, for instance when
        // fields were removed from a record without raising kFormatVersion.
        if (archive.Left() != 0) {
            r.errors.push_back(
                {path, "body", std::to_string(archive.Left()) + " bytes left over after the record"});
            return r;
        }
        // Handed over last: if reading throws part way, the half-filled record is dropped and the
        // result's record stays null.
        r.record = std::move(record);
        r.status = LoadStatus::Loaded;
    } catch (const std::exception& e) {
        r.errors.push_back({path, "body", std::string("cannot decode the record: ") + e.what()});
    }
    return r;
}

template <class T>
bool SaveLoadSystem::Save(const RecordStore& store, const T& data, const std::string& key,
                          const std::string& folder) {
    std::string path = MainPath(store, key, folder);
    // Without a folder nothing is created here, so the store's root must already exist.
    if (!folder.empty() && !Files::CreateDirectories(Files::Join(store.root, folder))) {
        store.log->Error("cannot save " + path + ": cannot create the folder; the previous file is kept");
        return false;
    }
    std::string bytes;
    try {
        // Encoding happens on the calling thread even with a background writer, so the caller may
        // change the record as soon as Save returns.
        bytes = Encode(data);
    } catch (const std::exception& e) {
        store.log->Error("cannot save " + path + ": " + e.what() + "; the previous file is kept");
        return false;
    }
    if (store.writer) {
        // True here means that the bytes were queued. A disk error after this point cannot show in
        // the return value.
        store.writer->Enqueue(path, std::move(bytes), BackupPath(path));
        return true;
    }
    Files::Result written = Files::WriteAtomic(path, bytes, BackupPath(path));
    if (!written)
        store.log->Error("cannot save " + path + ": " + written.error + "; the previous file is kept");
    return written.ok;
}

namespace {
// The record's file at `path`, read without following a symlink; anything but a regular file is unreadable.
template <class T>
LoadResult<T> ReadRecord(const std::string& path) {
    LoadResult<T> r;
    Files::Kind kind = Files::KindOf(path);
    // The result still has its default status, Missing, which Load treats differently from a file
    // that is there but cannot be read.
    if (kind == Files::Kind::None) return r;
    r.status = LoadStatus::Unreadable;
    if (kind != Files::Kind::File) {
        r.errors.push_back({path, "", std::string("is ") + Files::Describe(kind) + ", not a saved record"});
        return r;
    }
    std::string readError;
    auto bytes = Files::ReadAll(path, &readError, false);
    if (!bytes) {
        r.errors.push_back(CannotRead(path, readError));
        return r;
    }
    return SaveLoadSystem::Decode<T>(*bytes, path);
}
}  // namespace

template <class T>
LoadResult<T> SaveLoadSystem::Load(const RecordStore& store, const std::string& key,
                                   const std::string& folder) {
    std::string path = MainPath(store, key, folder);
    // Without this wait, a load right after a save could read the older file while the new bytes
    // are still queued.
    WaitForWrites(store, path);
    LoadResult<T> main = ReadRecord<T>(path);
    if (main) return main;

    std::string backup = BackupPath(path);
    LoadResult<T> fallback = ReadRecord<T>(backup);
    if (!fallback) {
        // Neither copy could be used. Both missing is an ordinary first start and gets just an
        // info line. If the main file is missing and the backup is broken, the result takes over
        // the backup's Unreadable status with "missing" listed first, so LoadOrSetAside will move
        // that backup away. If both are broken, the backup's errors follow the main file's. If the
        // main file is broken and there is no backup, its result is returned unchanged.
        if (main.status == LoadStatus::Missing && fallback.status == LoadStatus::Missing) {
            store.log->Info("save file not found in " + path);
        } else if (main.status == LoadStatus::Missing) {
            main = std::move(fallback);
            main.errors.insert(main.errors.begin(), DataError{path, "", "missing"});
        } else if (fallback.status == LoadStatus::Unreadable) {
            main.errors.insert(main.errors.end(), fallback.errors.begin(), fallback.errors.end());
        }
        return main;
    }
    // A missing file carries no errors of its own, so one is added to give the warning below a
    // reason.
    if (main.status == LoadStatus::Missing) main.errors = {DataError{path, "", "missing"}};
    store.log->Warning(FormatDataErrors(main.errors) + "; using the backup " + backup);
    // Put the good copy back in place, so the next save keeps it as the backup instead of the broken file.
    // The backup is never moved or written here, and the broken file is kept until its replacement is on
    // disk, so a kill at any step leaves the same two files to recover from at the next start.
    std::string corrupt(kCorruptSuffix);
    Files::Kind kind = Files::KindOf(path);
    // (A folder or a symlink in the way is moved instead: a rename cannot replace a folder.)
    if (kind != Files::Kind::None) {
        // A failed copy is logged and the restore goes ahead anyway.
        if (Files::Result kept = Files::CopyAside(path, corrupt); !kept)
            store.log->Error(kept.error);
        else
            store.log->Warning("kept the unreadable " + path + " as " + path + corrupt);
    }
    // Encodes the decoded record again instead of copying the backup's bytes. Unlike Save, the
    // write below passes no backup path: doing so would put the broken main file over the good
    // backup.
    std::string backupBytes = Encode(*fallback.record);
    if (Files::Result restored = Files::WriteAtomic(path, backupBytes); !restored)
        store.log->Error("cannot restore " + path + " from its backup: " + restored.error);
    // Set even when the restore failed: the record itself was read completely, and the next load
    // can fall back to the same backup again.
    fallback.fromBackup = true;
    return fallback;
}

void SaveLoadSystem::Delete(const RecordStore& store, const std::string& key, const std::string& folder) {
    std::string path = MainPath(store, key, folder);
    // A write still queued could otherwise put the file back after it was removed.
    WaitForWrites(store, path);
    if (!Files::Remove(path)) store.log->Error("cannot delete " + path);
    if (!Files::Remove(BackupPath(path))) store.log->Error("cannot delete " + BackupPath(path));
    // PathOf puts a slash before the file name, so both searches find one. For
    // "data/gamestatus.voP" the folder is "data" and the prefix "gamestatus.voP."; the final dot
    // keeps the prefix from stopping in the middle of a longer extension.
    std::string file = path.substr(path.find_last_of('/') + 1);
    Files::RemoveTemporaries(path.substr(0, path.find_last_of('/')), file + ".");
}

void SaveLoadSystem::RemoveLeftovers(const RecordStore& store) {
    if (int n = Files::RemoveTemporaries(store.root); n > 0)
        store.log->Info("removed " + std::to_string(n) + " unfinished temporary file" + (n == 1 ? "" : "s") +
                        " from " + store.root);
}

template <class T>
std::shared_ptr<T> SaveLoadSystem::LoadOrSetAside(const RecordStore& store, const std::string& key,
                                                  const std::string& folder) {
    LoadResult<T> r = Load<T>(store, key, folder);
    // A missing record skips this and gives null with nothing moved. Unreadable means that Load
    // has already tried the backup too, so no good copy is left to lose.
    if (r.status == LoadStatus::Unreadable) SetAside(store, key, folder, FormatDataErrors(r.errors));
    return r.record;
}

void SaveLoadSystem::SetAside(const RecordStore& store, const std::string& key, const std::string& folder,
                              const std::string& reason) {
    std::string path = MainPath(store, key, folder);
    WaitForWrites(store, path);
    std::string corrupt(kCorruptSuffix);
    // Both files go, because a backup left behind would be picked up by the next Load. A failed
    // move is logged and does not stop the other one.
    for (const std::string& p : {path, BackupPath(path)}) {
        if (Files::KindOf(p) == Files::Kind::None) continue;
        if (Files::Result moved = Files::MoveAside(p, corrupt); !moved)
            store.log->Error(moved.error);
        else
            store.log->Warning(reason + "; moved aside as " + p + corrupt + ", starting without it");
    }
}

// The template bodies are in this source file, so other files can link just against the types
// instantiated here. A new record type needs its own line below, as well as a kRecordName and a
// serialize function.
#define SH_RECORD_TYPE(T)                                                                                 \
    template std::string SaveLoadSystem::Encode<T>(const T&);                                             \
    template LoadResult<T> SaveLoadSystem::Decode<T>(std::string_view, const std::string&);               \
    template std::string SaveLoadSystem::Frame<T>(std::string_view);                                      \
    template bool SaveLoadSystem::Save<T>(const RecordStore&, const T&, const std::string&,               \
                                          const std::string&);                                            \
    template LoadResult<T> SaveLoadSystem::Load<T>(const RecordStore&, const std::string&,                \
                                                   const std::string&);                                   \
    template std::shared_ptr<T> SaveLoadSystem::LoadOrSetAside<T>(const RecordStore&, const std::string&, \
                                                                  const std::string&);
SH_RECORD_TYPE(GameStatus)
SH_RECORD_TYPE(UserData)
#undef SH_RECORD_TYPE

}  // namespace sh
