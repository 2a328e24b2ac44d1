/*
 * Each line is recorded, then echoed, then passed to the sink, so a sink that reads the log back
 * already finds the line there.
 */
#include "platform/Log.h"

#include <cstdio>

namespace sh {

void Log::Write(LogLevel level, const std::string& line) {
    lines.push_back(line);
    // Drops the oldest line: the 1001st push leaves 1000.
    if (lines.size() > 1000) lines.pop_front();
    if (echo) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", tag, line.c_str());
    }
    if (sink) sink(level, line);
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace sh
