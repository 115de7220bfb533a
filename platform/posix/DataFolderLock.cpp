/*
 * Takes a non-blocking flock on a file in the data folder and keeps the descriptor open as long as
 * the object lives. The constructor does all the work; state_ starts as UNAVAILABLE, so its early
 * returns need not set it.
 */
#include "platform/posix/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

int OpenLockFile(const std::filesystem::path& file) {
    // O_CLOEXEC keeps the descriptor out of programs started from this process, which could
    // otherwise hold the lock after it has ended.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // a read-only folder: a lock file left there by an earlier run still takes the lock
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::filesystem::path file = folder / FILE_NAME;
    fd_ = OpenLockFile(file);
    // a folder no run can write to needs no lock
    if (fd_ < 0 && (errno == EROFS || errno == EACCES || errno == ENOENT)) return;
    if (fd_ < 0) {
        message_ = "cannot open the lock file " + file.string() + ": " + std::strerror(errno) + "; another run on " +
                   folder.string() + " would not be stopped";
        return;
    }
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = State::HELD;
        return;
    }
    // Saved at once, because close may overwrite errno. fd_ then goes back to -1 so that the
    // destructor does not close the number a second time.
    int why = errno;
    ::close(fd_);
    fd_ = -1;
    if (why == EWOULDBLOCK) {
        state_ = State::HELD_ELSEWHERE;
        message_ = "the game is already running with the data folder " + folder.string() +
                   "; close it first, or give this one another folder with --data-dir";
        return;
    }
    message_ = "cannot lock " + file.string() + ": " + std::strerror(why) + "; another run on " + folder.string() +
               " would not be stopped";
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock; the file itself stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
