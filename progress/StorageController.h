#pragma once

#include <string>
#include <vector>

// The game's only gateway to the save store; stateless, class-level operations on the main thread.
class StorageController {
public:
    struct STORAGE_KEY {
        static constexpr const char* BLOCKS_BY_LEVEL_TYPE = "blockByLevelType";
        static constexpr const char* BLOCKS_BY_LEVEL_TEXT = "blockByLevelText";
        static constexpr const char* BACKGROUND_INDEX_BY_LEVEL = "backgroundIndexByLevel";
        static constexpr const char* DIAMOND_AMOUNT = "diamondAmount";
    };

    [[nodiscard]] static bool IsKeyExists(const std::string& key);
    [[nodiscard]] static bool IsBlocksSaved(int level);
    [[nodiscard]] static bool IsBackgroundImageIndexSaved(int level);

    static void SaveBlocksType(int level, const std::vector<std::string>& blockTypes);
    static void SaveBlocksText(int level, const std::vector<std::string>& blockTexts);
    static void DeleteBlocksText(int level);
    // True when the value is saved (a purchase is applied only then).
    static bool SaveBackgroundImageIndex(int level, int index);
    static bool SaveDiamondAmount(int targetAmount);
    static bool SaveItemAmount(const std::string& type, int targetAmount);

    // A missing key logs a line and gives an empty list or 0.
    [[nodiscard]] static std::vector<std::string> LoadBlocksType(int level);
    [[nodiscard]] static std::vector<std::string> LoadBlocksText(int level);
    [[nodiscard]] static int LoadBackgroundImageIndex(int level);
    [[nodiscard]] static int LoadDiamondAmount();
    [[nodiscard]] static int LoadItemAmount(const std::string& type);

    // The per-stage key: the constant followed by the stage number, no separator ("blockByLevelType12").
    [[nodiscard]] static std::string LevelKey(const char* constant, int level);
};
