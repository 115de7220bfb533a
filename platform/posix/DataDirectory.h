#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Where the stores, the analytics file and the log live.
class DataDirectory {
public:
    static constexpr const char* APP_FOLDER = "dicesiege";

    // The --data-dir value when given (non-empty), else $XDG_DATA_HOME/dicesiege, else
    // $HOME/.local/share/dicesiege; created with its parents. Empty, with a log line, when none can be had.
    [[nodiscard]] static std::filesystem::path Resolve(std::string_view dataDirOption);
};

} // namespace platform
