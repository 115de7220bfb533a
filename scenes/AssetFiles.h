#pragma once
// Where the game finds the files it loads at run time (pictures, sounds, the tutorial's dialogue): the
// folder the front-end was told to use (DICESIEGE_ASSETS on the desktop), else the assets folder of the
// source the game was built from, else the assets folder beside the program, else "assets" in the working
// folder.
#include <filesystem>
#include <string_view>

[[nodiscard]] std::filesystem::path AssetDir();
[[nodiscard]] std::filesystem::path AssetFile(std::string_view relativePath);
// What the front-end knows of its system: a folder chosen for the assets and the program's own folder
// (either empty when there is none). Set before any thread looks for a file.
void SetAssetFolders(std::filesystem::path chosen, std::filesystem::path programFolder);
