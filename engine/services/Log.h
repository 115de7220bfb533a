#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: stderr, the log file once the data directory is known, and a copy of this run's lines
// for scripts and tests to read back.
class Log {
public:
    static constexpr const char* FILE_NAME = "dicesiege.log";

    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warn(std::string_view text);
    static void Error(std::string_view text);

    // Appends to the file from now on; false (and a line on stderr) when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();

    // The copy holds the newest lines up to this many bytes.
    static constexpr size_t CAPTURE_BYTES = 4 << 20;
    // On from the start. Off, nothing is copied and the lines held go: a long play in the window keeps
    // no copy that nothing reads.
    static void SetCapture(bool on, size_t limitBytes = CAPTURE_BYTES);

    // Whether lines go to stderr too (they do unless a tool that runs many games turns it off).
    static void EchoToStderr(bool echo);

    // Lines logged since the start or the last ClearCapture, as "[LEVEL] text".
    [[nodiscard]] static std::vector<std::string> Lines();
    [[nodiscard]] static bool Contains(std::string_view text);
    static void ClearCapture();

private:
    static void Write(std::string_view level, std::string_view text);
};

} // namespace engine
