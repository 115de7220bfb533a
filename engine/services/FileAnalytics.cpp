/*
 * Appends each event line to a file through a plain descriptor that is opened in the constructor
 * and closed in the destructor. A negative descriptor stands for a failed open and turns Write
 * into a no-op.
 */
#include "engine/services/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/services/Log.h"

namespace engine {

FileAnalytics::FileAnalytics(const std::filesystem::path& file) {
    fileDescriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fileDescriptor < 0) {
        Log::Warn("analytics: cannot open " + file.string() + ": " + std::strerror(errno) +
                  "; events are kept in memory only");
    }
}

FileAnalytics::~FileAnalytics() {
    if (fileDescriptor >= 0) {
        ::close(fileDescriptor);
    }
}

void FileAnalytics::Write(const std::string& line) {
    if (fileDescriptor < 0) {
        return;
    }
    // One write per line: with O_APPEND a line lands whole at the end even if a second instance writes too.
    std::string out = line + "\n";
    const char* data = out.data();
    size_t left = out.size();
    while (left > 0) {
        ssize_t written = ::write(fileDescriptor, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // The rest of this line is dropped, but the base class stored it in memory before calling
        // Write.
        if (written <= 0) {
            Log::Warn(std::string("analytics: cannot write event: ") + std::strerror(errno));
            return;
        }
        // A short write goes on from the first byte not yet written.
        data += written;
        left -= static_cast<size_t>(written);
    }
}

} // namespace engine
