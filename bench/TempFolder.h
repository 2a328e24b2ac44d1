#pragma once
// A folder of a benchmark's own under the system's temporary folder, made unique and removed with what is in
// it at the end. Declared before the engine that writes into it, so the engine is gone first.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sh::bench {

struct TempFolder {
    std::string path;

    explicit TempFolder(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("stillhouse-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace sh::bench
