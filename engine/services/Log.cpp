/*
 * Formats each log line once and hands it to up to three places: a size-limited copy in memory,
 * stderr, and an append-only file where a UTC time goes in front. One lazily made state object
 * sits behind them all, and its mutex keeps lines from several threads in the same order
 * everywhere. The mutex is not recursive, so nothing may log while holding it. OpenFile gets its
 * file from Services::System(), so the wanted system has to be installed first.
 */
#include "engine/services/Log.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/services/Services.h"
#include "engine/services/System.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::unique_ptr<AppendFile> file;
    std::deque<std::string> lines;
    bool capturing = true;
    size_t captureLimit = Log::CAPTURE_BYTES;
    size_t capturedBytes = 0;
};

// Call with the mutex held. The oldest lines go until the total fits: with a limit of 10, a third
// line of 4 bytes makes 12, so the first is dropped and 8 remain. A single line longer than the
// limit is dropped as well, leaving the copy empty.
void Capture(LogState& state, std::string line) {
    state.capturedBytes += line.size();
    state.lines.push_back(std::move(line));
    while (state.capturedBytes > state.captureLimit && !state.lines.empty()) {
        state.capturedBytes -= state.lines.front().size();
        state.lines.pop_front();
    }
}

// Never destroyed: destructors of other statics may still log at exit.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

// From the calendar of the standard library: gmtime_r is not everywhere, and gmtime is not safe on threads.
std::string UtcNow() {
    using namespace std::chrono;
    sys_seconds now = floor<seconds>(system_clock::now());
    sys_days day = floor<days>(now);
    year_month_day date{day};
    // Seconds since midnight UTC, split up below: 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725
    // % 60 = 5, printed as 01:02:05.
    long long second = (now - day).count();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), second / 3600, second / 60 % 60, second % 60);
    return buffer;
}

} // namespace

void Log::Debug(std::string_view text) { Write("DEBUG", text); }
void Log::Info(std::string_view text) { Write("INFO", text); }
void Log::Warn(std::string_view text) { Write("WARN", text); }
void Log::Error(std::string_view text) { Write("ERROR", text); }

void Log::Write(std::string_view level, std::string_view text) {
    std::string line;
    line.reserve(level.size() + text.size() + 4);
    line.append("[").append(level).append("] ").append(text);
    // Built before line is moved into the capture, since its text cannot be relied on afterwards.
    std::string out = line + "\n";

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.capturing) Capture(state, std::move(line));
    // stderr has no buffer: one call writes the line whole
    if (state.echo) std::fwrite(out.data(), 1, out.size(), stderr);
    if (state.file) {
        std::string error;
        // The error is dropped: reporting it through Warn would lock a mutex this thread already
        // holds.
        state.file->Append(UtcNow() + " " + out, error);
    }
}

bool Log::OpenFile(const std::filesystem::path& file) {
    std::string error;
    std::unique_ptr<AppendFile> opened = Services::System().OpenAppend(file, error);
    if (!opened) {
        // Runs before the lock below is taken, because Warn takes it too. A file opened earlier
        // stays in use.
        Warn("log: cannot open " + file.string() + ": " + error + "; logging to stderr only");
        return false;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file = std::move(opened);
    return true;
}

void Log::EchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::CloseFile() {
    // Declared before the lock, so it is destroyed after it: the file closes once the mutex is
    // free again.
    std::unique_ptr<AppendFile> closing;
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    closing = std::move(state.file);
}

void Log::SetCapture(bool on, size_t limitBytes) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.capturing = on;
    // A smaller limit trims nothing yet; that happens when the next line is captured.
    state.captureLimit = limitBytes;
    if (!on) {
        state.lines.clear();
        state.capturedBytes = 0;
    }
}

std::vector<std::string> Log::Lines() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.lines.begin(), state.lines.end()};
}

bool Log::Contains(std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (const std::string& line : state.lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::ClearCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
    state.capturedBytes = 0;
}

} // namespace engine
