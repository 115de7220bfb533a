#include "scenes/AssetFiles.h"

#include <cstdlib>

std::filesystem::path AssetFile(std::string_view relativePath) {
    std::error_code ec;
    if (const char* set = std::getenv("DICESIEGE_ASSETS"); set && *set)
        return std::filesystem::path(set) / relativePath;
    // this file sits in scenes/ of the source tree, beside assets/
    std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    if (std::filesystem::is_directory(source, ec)) return source / relativePath;
    return std::filesystem::path("assets") / relativePath;
}
