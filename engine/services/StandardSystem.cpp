#include "engine/services/StandardSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

class StdioAppendFile final : public AppendFile {
public:
    explicit StdioAppendFile(std::FILE* file) : file(file) {}
    ~StdioAppendFile() override { std::fclose(file); }
    StdioAppendFile(const StdioAppendFile&) = delete;
    StdioAppendFile& operator=(const StdioAppendFile&) = delete;

    bool Append(std::string_view text, std::string& error) override {
        // flushed at once: a line must be in the file when the process dies right after it
        if (std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0) return true;
        error = std::strerror(errno);
        std::clearerr(file);
        return false;
    }

private:
    std::FILE* file;
};

} // namespace

std::unique_ptr<AppendFile> StandardSystem::OpenAppend(const std::filesystem::path& file, std::string& error) {
    std::FILE* opened = std::fopen(file.string().c_str(), "a");
    if (opened == nullptr) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<StdioAppendFile>(opened);
}

int StandardSystem::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // nothing here can refuse for us: checked first, so only another instance of the game can race it
    if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found && !error) {
        return EEXIST;
    }
    std::filesystem::rename(from, to, error);
    return error ? error.value() : 0;
}

} // namespace engine
