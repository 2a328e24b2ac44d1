#pragma once
// One JSON object written straight into a reused string, for the event logs: an event is logged in the
// middle of a frame, so building it must not cost a tree of allocations. Keys are written in the order
// given; texts are escaped as JSON wants (bytes that are not UTF-8 become U+FFFD); a double that is not
// finite is written as null.
#include <string>
#include <string_view>

namespace sh {

class JsonLine {
public:
    // Starts a new line in `out` (cleared, its capacity kept).
    explicit JsonLine(std::string& out);

    JsonLine& Key(std::string_view key);
    JsonLine& Text(std::string_view value);
    JsonLine& Number(double value);
    // Opens and closes a nested object as the value of the last key.
    JsonLine& Open();
    JsonLine& Close();
    // Closes the outermost object; the line is then complete in `out`.
    void End();

private:
    void Separate();
    void Escaped(std::string_view text);

    std::string& out;
    bool first = true;
};

}  // namespace sh
