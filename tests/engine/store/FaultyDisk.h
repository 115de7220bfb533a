#pragma once

#include <sqlite3.h>

#include <cerrno>

// While it lives, the default file layer of SQLite: the system's own, except that one kind of call on the
// database (or the opening of its log) fails with the given code, as a failing disk would make it fail.
class FaultyDisk {
public:
    enum class Call { OPEN_LOG, READ, LOCK, SHARED_MEMORY };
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

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyDisk& disk = *active;
        if (disk.call == Call::OPEN_LOG && (flags & SQLITE_OPEN_WAL) != 0) {
            file->pMethods = nullptr;
            return Fail();
        }
        int result = disk.real->xOpen(disk.real, name, file, flags, outFlags);
        if (result != SQLITE_OK || (flags & SQLITE_OPEN_MAIN_DB) == 0 || file->pMethods == nullptr ||
            (disk.reach == Reach::WRITING_CONNECTIONS && (flags & SQLITE_OPEN_READONLY) != 0)) {
            return result;
        }
        // The file stays the system's; only its table of calls is swapped for a copy with one call replaced.
        disk.methods = *file->pMethods;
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
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
};
