/*
 * Wraps the file, environment and process calls the engine needs. Failures come back as an error
 * text, an errno value, an empty optional or an empty path, except in SyncDirectory, which drops
 * them. OpenAppend hands its descriptor to an AppendFile object, which owns it from then on and
 * closes it when destroyed. The other calls keep no state between them.
 */
#include "platform/posix/PosixSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

class DescriptorAppendFile final : public engine::AppendFile {
public:
    explicit DescriptorAppendFile(int fd) : fd(fd) {}
    ~DescriptorAppendFile() override { ::close(fd); }
    DescriptorAppendFile(const DescriptorAppendFile&) = delete;
    DescriptorAppendFile& operator=(const DescriptorAppendFile&) = delete;

    // Never logs: the log writes through here.
    bool Append(std::string_view text, std::string& error) override {
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0) {
            ssize_t written = ::write(fd, data, left);
            // A signal that arrives before any byte is written is no failure: the same bytes are
            // tried again.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error = written < 0 ? std::strerror(errno) : "nothing written";
                return false;
            }
            // write may take only part of the text: after 40 of 100 bytes the loop goes on at byte
            // 40 with 60 left.
            data += written;
            left -= static_cast<size_t>(written);
        }
        return true;
    }

private:
    int fd;
};

bool ExistsAt(const std::filesystem::path& path) {
    std::error_code error;
    // Looks at a link itself, not at its target, so a dangling link counts as existing.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

} // namespace

std::unique_ptr<engine::AppendFile> PosixSystem::OpenAppend(const std::filesystem::path& file, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<DescriptorAppendFile>(fd);
}

int PosixSystem::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the file system lacks the flag and ENOSYS that the kernel lacks the call. Any
    // other errno, EEXIST among them, is the caller's answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse for us: check first (a race only with another instance of the game).
    if (ExistsAt(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void PosixSystem::SyncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> PosixSystem::Environment(std::string_view name) const {
    // getenv needs a closing zero byte, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::filesystem::path PosixSystem::ProgramFile() const {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

} // namespace platform
