#pragma once
// The raw primitive the save benchmarks compare against: what any program must do at least to replace a
// file safely (write a temporary file, fsync it, rename it over the old one).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sh::bench {

inline void BareWrite(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
}

}  // namespace sh::bench
