#pragma once
// The engine's log: plain lines to standard error, with the recent lines kept for tests and bug reports.
#include <deque>
#include <functional>
#include <string>

namespace sh {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    void Info(const std::string& line) { Write(LogLevel::Info, line); }
    void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    void Error(const std::string& line) { Write(LogLevel::Error, line); }
    void Write(LogLevel level, const std::string& line);

    // Lines written so far (at most the last 1000), oldest first.
    const std::deque<std::string>& Lines() const { return lines; }
    bool Contains(const std::string& fragment) const;
    void SetEcho(bool echoToStderr) { echo = echoToStderr; }
    // Called for every line after it is recorded; one sink at a time.
    void SetSink(std::function<void(LogLevel, const std::string&)> s) { sink = std::move(s); }

private:
    std::deque<std::string> lines;
    bool echo = true;
    std::function<void(LogLevel, const std::string&)> sink;
};

}  // namespace sh
