#pragma once
// Where the scenes find the data files they load (the tutorial's dialogue): DICESIEGE_ASSETS, else the assets
// folder of the source the game was built from, else "assets" beside the working folder.
#include <filesystem>
#include <string_view>

[[nodiscard]] std::filesystem::path AssetFile(std::string_view relativePath);
