#pragma once
// Where the game finds the files it loads at run time (pictures, sounds, the tutorial's dialogue):
// DICESIEGE_ASSETS, else the assets folder of the source the game was built from, else the assets folder
// beside the program, else "assets" in the working folder.
#include <filesystem>
#include <string_view>

[[nodiscard]] std::filesystem::path AssetDir();
[[nodiscard]] std::filesystem::path AssetFile(std::string_view relativePath);
