#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An exclusive lock on a data folder, held for as long as the object lives, so that two runs of the game
// never write one folder's stores at once. It is the system's lock on a file in the folder: it goes with
// the process however that ends, a kill included, and leaves nothing behind to clear.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "dicesiege.lock";

    enum class State {
        HELD,           // this run has the folder to itself
        HELD_ELSEWHERE, // another run has it: this one must not touch the folder
        UNAVAILABLE,    // no folder, or no lock file can be had in it (as in a read-only folder that has none)
    };

    // Locks folder (empty: none to lock) at once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    [[nodiscard]] State GetState() const { return state_; }
    // Why the folder is held elsewhere or cannot be locked, naming it; empty when held, when there is no
    // folder, and when it is read-only and has no lock file (no run can write there).
    [[nodiscard]] const std::string& Message() const { return message_; }

private:
    int fd_ = -1;
    State state_ = State::UNAVAILABLE;
    std::string message_;
};

} // namespace platform
