/*
 * Chooses the data folder and makes sure it exists. Resolve settles on the first source that gives
 * a path, and a failure to create that folder ends in an empty path instead of a try at the next
 * source.
 */
#include "platform/posix/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/services/Log.h"

namespace platform {

namespace {

// Relative values are to be ignored, as if unset.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too, since its first character is the terminator.
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return std::filesystem::path(value);
}

} // namespace

std::filesystem::path DataDirectory::Resolve(std::string_view dataDirOption) {
    std::filesystem::path directory;
    if (!dataDirOption.empty()) {
        // Used as given: a relative path is accepted here and APP_FOLDER is not appended.
        directory = std::filesystem::path(dataDirOption);
    } else if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        directory = xdg / APP_FOLDER;
    } else if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) {
        directory = home / ".local" / "share" / APP_FOLDER;
    } else {
        engine::Log::Error("data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return {};
    }
    std::error_code error;
    // The return value is also false for a folder that already exists, so the error code and
    // is_directory decide instead.
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory, error)) {
        engine::Log::Error("data directory: cannot create " + directory.string() + ": " +
                           (error ? error.message() : std::string("a file of that name is in the way")));
        return {};
    }
    return directory;
}

} // namespace platform
