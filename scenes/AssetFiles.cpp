#include "scenes/AssetFiles.h"

#include <utility>

namespace {

std::filesystem::path chosenFolder;
std::filesystem::path programFolder;

} // namespace

void SetAssetFolders(std::filesystem::path chosen, std::filesystem::path program) {
    chosenFolder = std::move(chosen);
    programFolder = std::move(program);
}

std::filesystem::path AssetDir() {
    std::error_code ec;
    if (!chosenFolder.empty()) return chosenFolder;
#ifdef DICESIEGE_ASSET_DIR
    // the build says where its source is: a compiler cache may have made this file's own name relative
    std::filesystem::path source = DICESIEGE_ASSET_DIR;
#else
    // this file sits in scenes/ of the source tree, beside assets/
    std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
#endif
    if (std::filesystem::is_directory(source, ec)) return source;
    if (!programFolder.empty()) {
        std::filesystem::path beside = programFolder / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return "assets";
}

std::filesystem::path AssetFile(std::string_view relativePath) { return AssetDir() / relativePath; }
