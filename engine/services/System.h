#pragma once
// What the engine asks of the operating system under it: files that lines are appended to, a rename that
// never replaces, a durable directory entry, and the environment's overrides of the settings. Each
// platform has its own; the standard library's serves where nothing better is installed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file opened for appending: each Append lands whole at its end.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // False, with error saying why, when the text could not be written.
    virtual bool Append(std::string_view text, std::string& error) = 0;
};

class System {
public:
    virtual ~System() = default;

    // Opens or creates the file; null, with error saying why, when neither can be done.
    [[nodiscard]] virtual std::unique_ptr<AppendFile> OpenAppend(const std::filesystem::path& file,
                                                                 std::string& error) = 0;
    // Renames from to to: 0, or the errno value of the failure, EEXIST when to is already there.
    virtual int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the names of files just created or renamed in the folder survive a power cut.
    virtual void SyncDirectory(const std::filesystem::path& directory) = 0;
    // The value of an environment variable; nothing when it is unset, empty or there is no environment.
    [[nodiscard]] virtual std::optional<std::string> Environment(std::string_view name) const = 0;
    // The running program's own file; empty where the system does not say.
    [[nodiscard]] virtual std::filesystem::path ProgramFile() const = 0;
};

} // namespace engine
