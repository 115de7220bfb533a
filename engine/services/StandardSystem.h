#pragma once

#include "engine/services/System.h"

namespace engine {

// The system as the standard library reaches it: appends through stdio, a rename checked first, no
// directory sync and no environment. Installed until a platform installs its own.
class StandardSystem final : public System {
public:
    [[nodiscard]] std::unique_ptr<AppendFile> OpenAppend(const std::filesystem::path& file,
                                                         std::string& error) override;
    int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void SyncDirectory(const std::filesystem::path& directory) override {}
    [[nodiscard]] std::optional<std::string> Environment(std::string_view name) const override { return {}; }
    [[nodiscard]] std::filesystem::path ProgramFile() const override { return {}; }
};

} // namespace engine
