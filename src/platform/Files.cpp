#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sh::Files {

namespace {
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the current file as the backup: a hard link where the file system has them, else a copy.
bool KeepBackup(const std::string& path, const std::string& backupPath) {
    std::string tmp = backupPath + ".tmp";
    ::unlink(tmp.c_str());
    if (::link(path.c_str(), tmp.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::copy_file(path, tmp, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return ::rename(tmp.c_str(), backupPath.c_str()) == 0;
}
}  // namespace

Result WriteAtomic(const std::string& path, std::string_view bytes, const std::string& backupPath) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, Errno("cannot create", tmp)};
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Result r{false, Errno("cannot write", tmp)};
            ::close(fd);
            ::unlink(tmp.c_str());
            return r;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Result r{false, Errno("cannot flush", tmp)};
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    if (::close(fd) != 0) {
        Result r{false, Errno("cannot close", tmp)};
        ::unlink(tmp.c_str());
        return r;
    }
    if (!backupPath.empty() && Exists(path)) KeepBackup(path, backupPath);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Result r{false, Errno("cannot replace", path)};
        ::unlink(tmp.c_str());
        return r;
    }
    SyncFolder(FolderOf(path));
    return {};
}

std::optional<std::string> ReadAll(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    if (::rename(path.c_str(), to.c_str()) != 0) return {false, Errno("cannot move aside", path)};
    return {};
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
