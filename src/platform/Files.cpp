#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace sh::Files {

namespace {
constexpr std::string_view kTempSuffix = ".tmp";

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// `base` + "." + 12 random hex digits + ".tmp": nobody can guess the name ahead and plant a file there.
std::string TempName(const std::string& base) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t r = 0;
    if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
        r = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::time(nullptr));
    r ^= counter.fetch_add(1) * 0x9e3779b97f4a7c15ull;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%012llx", static_cast<unsigned long long>(r & 0xffffffffffffull));
    return base + "." + hex + std::string(kTempSuffix);
}

// Whether the name is one TempName makes: anything, a dot, 12 hex digits, ".tmp".
bool IsTempName(std::string_view name) {
    constexpr std::size_t kDigits = 12;
    if (name.size() < kDigits + 2 + kTempSuffix.size() || !name.ends_with(kTempSuffix)) return false;
    std::string_view digits = name.substr(name.size() - kTempSuffix.size() - kDigits, kDigits);
    if (name[name.size() - kTempSuffix.size() - kDigits - 1] != '.') return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A new file that did not exist before: never an existing file, never through a symlink.
int CreateTemp(const std::string& base, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TempName(base);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

Result WriteAll(int fd, std::string_view bytes, const std::string& name) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return {false, Errno("cannot write", name)};
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

// Writes `bytes` to a new temporary file next to `base` and flushes it; the caller renames it into place.
Result WriteTemp(const std::string& base, std::string_view bytes, std::string& tmp) {
    int fd = CreateTemp(base, tmp);
    if (fd < 0) return {false, Errno("cannot create", tmp)};
    Result r = WriteAll(fd, bytes, tmp);
    if (r && ::fsync(fd) != 0) r = {false, Errno("cannot flush", tmp)};
    if (::close(fd) != 0 && r) r = {false, Errno("cannot close", tmp)};
    if (!r) ::unlink(tmp.c_str());
    return r;
}

// Puts a copy of the regular file `from` at `to`: a hard link where the file system has them, else a
// flushed copy. `to` is only ever replaced by a complete copy.
Result Duplicate(const std::string& from, const std::string& to) {
    std::string tmp = TempName(to);
    if (::link(from.c_str(), tmp.c_str()) != 0) {
        std::string error;
        auto bytes = ReadAll(from, &error, false);
        if (!bytes) return {false, error};
        if (Result r = WriteTemp(to, *bytes, tmp); !r) return r;
    }
    if (::rename(tmp.c_str(), to.c_str()) != 0) {
        Result r{false, Errno("cannot replace", to)};
        ::unlink(tmp.c_str());
        return r;
    }
    return {};
}
}  // namespace

Kind KindOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return Kind::None;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return Kind::Other;
}

const char* Describe(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "nothing";
        case Kind::File:
            return "a file";
        case Kind::Folder:
            return "a folder";
        case Kind::Link:
            return "a symlink";
        case Kind::Other:
            break;
    }
    return "not a regular file";
}

Result WriteAtomic(const std::string& path, std::string_view bytes, const std::string& backupPath) {
    std::string tmp;
    if (Result r = WriteTemp(path, bytes, tmp); !r) return r;
    // The old file becomes the backup only once its replacement is on disk, and by a link or a complete
    // copy, so a kill at any moment leaves the old file in one of the two places.
    if (!backupPath.empty() && KindOf(path) == Kind::File) Duplicate(path, backupPath);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Result r{false, Errno("cannot replace", path)};
        ::unlink(tmp.c_str());
        return r;
    }
    SyncFolder(FolderOf(path));
    return {};
}

std::optional<std::string> ReadAll(const std::string& path, std::string* error, bool followLink) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (error) *error = Errno("cannot open", path);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = Errno("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

Result MoveAside(const std::string& path, const std::string& suffix) {
    std::string to = path + suffix;
    if (::rename(path.c_str(), to.c_str()) == 0) return {};
    // A folder cannot replace a file, nor a file a folder: keep both under a new name.
    if (errno == EISDIR || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST) {
        for (int n = 1; n < 100; ++n) {
            std::string numbered = to + "." + std::to_string(n);
            if (KindOf(numbered) != Kind::None) continue;
            if (::rename(path.c_str(), numbered.c_str()) == 0) return {};
            break;
        }
    }
    return {false, Errno("cannot move aside", path)};
}

Result CopyAside(const std::string& path, const std::string& suffix) {
    if (KindOf(path) != Kind::File) return MoveAside(path, suffix);
    std::string to = path + suffix;
    if (KindOf(to) == Kind::Folder) return {false, "cannot copy " + path + " aside: " + to + " is a folder"};
    return Duplicate(path, to);
}

int RemoveTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (!IsTempName(name) || !name.starts_with(prefix)) continue;
        std::string path = Join(folder, std::string(name));
        Kind kind = KindOf(path);
        if ((kind == Kind::File || kind == Kind::Link) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace sh::Files
