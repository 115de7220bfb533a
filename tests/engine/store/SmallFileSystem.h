#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// A 200 KB memory file system mounted over a folder, seen by this process only, that a test can fill up.
// Mounting needs root, or a user namespace of the process's own where the system allows one.
class SmallFileSystem {
public:
    static constexpr const char* SIZE = "size=200k";

    explicit SmallFileSystem(std::filesystem::path folder) : folder(std::move(folder)) { whyNot = Mount(); }
    ~SmallFileSystem() {
        if (whyNot.empty()) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Empty once mounted; else why it could not be.
    [[nodiscard]] const std::string& WhyNotMounted() const { return whyNot; }

    // Writes a filler file until the system says there is no space left; true when it did.
    bool Fill() const {
        int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        static const char block[4096] = {};
        ssize_t written = 0;
        do {
            written = ::write(fd, block, sizeof block);
        } while (written > 0);
        bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // Mounted again read-only, as a data folder the game may not write to; true when it is.
    bool MakeReadOnly() const {
        return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    void Empty() const {
        std::error_code error;
        std::filesystem::remove(Filler(), error);
    }

private:
    [[nodiscard]] std::filesystem::path Filler() const { return folder / "filler"; }

    static bool WriteTo(const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return !out.fail();
    }

    std::string Mount() const {
        if (::unshare(CLONE_NEWNS) != 0) {
            uid_t uid = ::getuid();
            gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return std::string("neither root nor allowed a user namespace (") + std::strerror(errno) + ")";
            }
            if (!WriteTo("/proc/self/setgroups", "deny") ||
                !WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                return "cannot map this user into its user namespace";
            }
        }
        // Without this the mount could spread back into the system's own namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
        }
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, SIZE) != 0) {
            return std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
        }
        return {};
    }

    std::filesystem::path folder;
    std::string whyNot;
};
