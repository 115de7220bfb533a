/*
 * Works out the asset folder afresh on each call, taking the first candidate that applies.
 */
#include "scenes/AssetFiles.h"

#include <cstdlib>

std::filesystem::path AssetDir() {
    std::error_code ec;
    // A folder set this way is returned without checking that it exists.
    if (const char* set = std::getenv("DICESIEGE_ASSETS"); set && *set) return set;
    // this file sits in scenes/ of the source tree, beside assets/
    std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    // The error-code overload reports a failed lookup as false instead of throwing, so the search
    // goes on.
    if (std::filesystem::is_directory(source, ec)) return source;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = program.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return "assets";
}

std::filesystem::path AssetFile(std::string_view relativePath) { return AssetDir() / relativePath; }
