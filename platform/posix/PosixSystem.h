#pragma once

#include "engine/services/System.h"

namespace platform {

// The system calls of a POSIX system: appends with O_APPEND, one write per line, so that a second
// instance's lines never interleave; renameat2 that refuses to replace; fsync of a folder; getenv; the
// program's file from /proc.
class PosixSystem final : public engine::System {
public:
    [[nodiscard]] std::unique_ptr<engine::AppendFile> OpenAppend(const std::filesystem::path& file,
                                                                 std::string& error) override;
    int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void SyncDirectory(const std::filesystem::path& directory) override;
    [[nodiscard]] std::optional<std::string> Environment(std::string_view name) const override;
    [[nodiscard]] std::filesystem::path ProgramFile() const override;
};

} // namespace platform
