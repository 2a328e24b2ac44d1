#pragma once
// The persistent key-value store: ints, floats and strings by key, kept in one JSON file in the data folder.
// Changes are handed to the file writer's thread at the end of the frame in which they were made (a frame
// never waits on the disk), and written at once, by atomic replace, when the app pauses and at exit.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <variant>

namespace sh {

class Log;
class LineWriter;

class KeyValueStore {
public:
    // Reads `path` if it exists. A file that cannot be read is moved aside as `path + ".corrupt"` and the
    // store starts empty; an entry that is not an int, a float or a string in range is dropped alone.
    KeyValueStore(std::string path, Log& log);
    ~KeyValueStore();

    // A value stored under another type reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    // Refused, with a log line, when not finite: the file could not hold it.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since the last write. Blocks: only where no frame waits (pause,
    // exit), and only once nothing older for the file is still with a writer.
    void Flush();
    // Hands the file, if anything changed, to `writer`'s thread and returns. A write that fails is logged
    // and the changes are handed over again at the next call.
    void FlushInBackground(LineWriter& writer);
    bool dirty() const { return changed; }
    const std::string& filePath() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    // Takes one entry of the file; returns what is wrong with it, or empty.
    std::string ReadEntry(const std::string& key, const nlohmann::json& value);
    void Set(const std::string& key, Value v);
    std::string Serialize() const;
    // One line per run of failures.
    void WriteFailed(const std::string& error);

    std::string path;
    Log& log;
    std::map<std::string, Value> values;
    bool changed = false;
    bool failing = false;
    // Counts the hand-overs to the writer, so that the outcome of an older write changes nothing.
    unsigned handedOver = 0;
};

}  // namespace sh
