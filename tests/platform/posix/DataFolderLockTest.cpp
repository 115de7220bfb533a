// One run at a time on a data folder: a second is refused while the first lives, in this process or another,
// and the folder is free again once the first ends, a kill included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "platform/posix/DataFolderLock.h"
#include "tests/engine/store/TempDirectory.h"

namespace platform {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLockTest, ASecondRunOnTheFolderIsRefusedUntilTheFirstEnds) {
    TempDirectory folder, other;
    auto first = std::make_unique<DataFolderLock>(folder.Path());
    EXPECT_EQ(first->GetState(), State::HELD);
    EXPECT_TRUE(first->Message().empty()) << first->Message();

    DataFolderLock second(folder.Path());
    EXPECT_EQ(second.GetState(), State::HELD_ELSEWHERE);
    EXPECT_NE(second.Message().find("already running"), std::string::npos) << second.Message();
    EXPECT_NE(second.Message().find(folder.Path().string()), std::string::npos) << second.Message();

    EXPECT_EQ(DataFolderLock(other.Path()).GetState(), State::HELD) << "each folder has a lock of its own";

    first.reset();
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), State::HELD);
}

TEST(DataFolderLockTest, ARunKilledWhileHoldingTheFolderLeavesItFree) {
    TempDirectory folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // only system calls in the child: it holds the lock as a run of the game would, and waits to be killed
        int fd = ::open((folder.Path() / DataFolderLock::FILE_NAME).c_str(), O_RDWR | O_CREAT, 0644);
        char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), State::HELD_ELSEWHERE);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), State::HELD);
}

TEST(DataFolderLockTest, NoFolderIsNothingToLockAndSaysNothing) {
    TempDirectory root;
    for (const std::filesystem::path& folder : {std::filesystem::path(), root.Path() / "gone"}) {
        DataFolderLock lock(folder);
        EXPECT_EQ(lock.GetState(), State::UNAVAILABLE) << folder;
        EXPECT_TRUE(lock.Message().empty()) << lock.Message();
    }
}

} // namespace
} // namespace platform
