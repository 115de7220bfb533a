#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

// While it lives, the default file layer of SQLite: the system's own, except that one kind of call on the
// database (or the opening of its log) fails with the given code, as a failing disk would make it fail.
class FaultyDisk {
public:
    // WRITE: the writes to the database and its log, from the moment FailWrites or FailWritesFromCommit says.
    enum class Call { OPEN_LOG, READ, LOCK, SHARED_MEMORY, WRITE };
    // Whose calls on the database file fail. A full disk refuses only what would grow a file: a connection
    // that opened the file read-only never grows it, nor its shared memory.
    enum class Reach { EVERY_CONNECTION, WRITING_CONNECTIONS };

    FaultyDisk(Call call, int code, Reach reach = Reach::EVERY_CONNECTION) : call(call), code(code), reach(reach) {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "faulty-disk";
        vfs.pNext = nullptr;
        vfs.xOpen = &Open;
        active = this;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs);
        active = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // How many calls failed: none means the fault was never reached.
    [[nodiscard]] int Hits() const { return hits; }

    // WRITE: every write fails from now on, as on a disk that has filled up since the files were opened.
    void FailWrites() { failing = true; }
    // WRITE: the disk dies as the commit-th commit reaches the log (counted from 1), so that commit and every
    // later write are lost, as a process killed just before that commit would lose them. 0: never.
    void FailWritesFromCommit(int commit) { failAtCommit = commit; }
    // The commits that reached the log while the disk worked.
    [[nodiscard]] int Commits() const { return commits; }
    [[nodiscard]] bool Failing() const { return failing; }

private:
    // errno is what SQLite asks the system for when it reports an I/O failure.
    static int Fail() {
        errno = EIO;
        ++active->hits;
        return active->code;
    }
    static int Read(sqlite3_file*, void*, int, sqlite3_int64) { return Fail(); }
    static int Lock(sqlite3_file*, int) { return Fail(); }
    static int ShmMap(sqlite3_file*, int, int, int, void volatile** region) {
        *region = nullptr;
        return Fail();
    }
    // A log frame's header is written on its own (24 bytes, past the log's 32-byte header); its second word
    // is not 0 only in the frame that commits.
    static bool IsCommitFrameHeader(const void* data, int amount, sqlite3_int64 offset) {
        if (amount != 24 || offset < 32) return false;
        unsigned char sizeAfterCommit[4];
        std::memcpy(sizeAfterCommit, static_cast<const unsigned char*>(data) + 4, 4);
        return (sizeAfterCommit[0] | sizeAfterCommit[1] | sizeAfterCommit[2] | sizeAfterCommit[3]) != 0;
    }
    static int Write(const sqlite3_io_methods& methods, bool log, sqlite3_file* file, const void* data, int amount,
                     sqlite3_int64 offset) {
        FaultyDisk& disk = *active;
        if (!disk.failing && log && IsCommitFrameHeader(data, amount, offset)) {
            if (disk.failAtCommit > 0 && disk.commits + 1 >= disk.failAtCommit) {
                disk.failing = true;
            } else {
                ++disk.commits;
            }
        }
        if (disk.failing) return Fail();
        return methods.xWrite(file, data, amount, offset);
    }
    static int WriteDatabase(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return Write(active->realMethods, false, file, data, amount, offset);
    }
    static int WriteLog(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return Write(active->realLogMethods, true, file, data, amount, offset);
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyDisk& disk = *active;
        if (disk.call == Call::OPEN_LOG && (flags & SQLITE_OPEN_WAL) != 0) {
            file->pMethods = nullptr;
            return Fail();
        }
        int result = disk.real->xOpen(disk.real, name, file, flags, outFlags);
        if (result != SQLITE_OK || file->pMethods == nullptr) {
            return result;
        }
        if (disk.call == Call::WRITE && (flags & SQLITE_OPEN_WAL) != 0) {
            disk.realLogMethods = *file->pMethods;
            disk.logMethods = disk.realLogMethods;
            disk.logMethods.xWrite = &WriteLog;
            file->pMethods = &disk.logMethods;
            return SQLITE_OK;
        }
        if ((flags & SQLITE_OPEN_MAIN_DB) == 0 ||
            (disk.reach == Reach::WRITING_CONNECTIONS && (flags & SQLITE_OPEN_READONLY) != 0)) {
            return result;
        }
        // The file stays the system's; only its table of calls is swapped for a copy with one call replaced.
        disk.realMethods = *file->pMethods;
        disk.methods = disk.realMethods;
        switch (disk.call) {
            case Call::READ:
                disk.methods.xRead = &Read;
                break;
            case Call::LOCK:
                disk.methods.xLock = &Lock;
                break;
            case Call::SHARED_MEMORY:
                disk.methods.xShmMap = &ShmMap;
                break;
            case Call::WRITE:
                disk.methods.xWrite = &WriteDatabase;
                break;
            case Call::OPEN_LOG:
                break;
        }
        file->pMethods = &disk.methods;
        return SQLITE_OK;
    }

    static inline FaultyDisk* active = nullptr;

    Call call;
    int code;
    Reach reach;
    int hits = 0;
    bool failing = false;
    int failAtCommit = 0;
    int commits = 0;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods realMethods{};
    sqlite3_io_methods methods{};
    sqlite3_io_methods realLogMethods{};
    sqlite3_io_methods logMethods{};
};
