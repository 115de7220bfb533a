/*
 * Turns the game's save requests into keys and calls on the save store, holding no state of its
 * own. Per-stage data goes through LevelKey, so saving, loading, deleting and existence checks
 * agree on the name. Loads replace a missing value with an empty list or 0.
 */
#include "progress/StorageController.h"

#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"

bool StorageController::IsKeyExists(const std::string& key) { return engine::Services::Saves().Exists(key); }

// Looks only at the block types; the texts have a key of their own and may be absent.
bool StorageController::IsBlocksSaved(int level) {
    return IsKeyExists(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TYPE, level));
}

bool StorageController::IsBackgroundImageIndexSaved(int level) {
    return IsKeyExists(LevelKey(STORAGE_KEY::BACKGROUND_INDEX_BY_LEVEL, level));
}

void StorageController::SaveBlocksType(int level, const std::vector<std::string>& blockTypes) {
    engine::Services::Saves().SaveList(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TYPE, level), blockTypes);
}

void StorageController::SaveBlocksText(int level, const std::vector<std::string>& blockTexts) {
    engine::Services::Saves().SaveList(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TEXT, level), blockTexts);
}

void StorageController::DeleteBlocksText(int level) {
    engine::Services::Saves().Delete(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TEXT, level));
}

bool StorageController::SaveBackgroundImageIndex(int level, int index) {
    return engine::Services::Saves().SaveInt(LevelKey(STORAGE_KEY::BACKGROUND_INDEX_BY_LEVEL, level), index);
}

bool StorageController::SaveDiamondAmount(int targetAmount) {
    return engine::Services::Saves().SaveInt(STORAGE_KEY::DIAMOND_AMOUNT, targetAmount);
}

// The type is the whole key, with no prefix, so an item type must not equal another key such as
// "diamondAmount".
bool StorageController::SaveItemAmount(const std::string& type, int targetAmount) {
    return engine::Services::Saves().SaveInt(type, targetAmount);
}

// An empty result can mean a missing key or a stored empty list; IsBlocksSaved tells them apart.
std::vector<std::string> StorageController::LoadBlocksType(int level) {
    return engine::Services::Saves().LoadList(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TYPE, level)).value_or(
        std::vector<std::string>{});
}

std::vector<std::string> StorageController::LoadBlocksText(int level) {
    return engine::Services::Saves().LoadList(LevelKey(STORAGE_KEY::BLOCKS_BY_LEVEL_TEXT, level)).value_or(
        std::vector<std::string>{});
}

// 0 is also a possible stored index, so ask IsBackgroundImageIndexSaved whether one was saved.
int StorageController::LoadBackgroundImageIndex(int level) {
    return engine::Services::Saves().LoadInt(LevelKey(STORAGE_KEY::BACKGROUND_INDEX_BY_LEVEL, level)).value_or(0);
}

int StorageController::LoadDiamondAmount() {
    return engine::Services::Saves().LoadInt(STORAGE_KEY::DIAMOND_AMOUNT).value_or(0);
}

int StorageController::LoadItemAmount(const std::string& type) {
    return engine::Services::Saves().LoadInt(type).value_or(0);
}

// Existing saves are found by this exact form: changing a constant or the format would leave them
// unread.
std::string StorageController::LevelKey(const char* constant, int level) {
    return std::string(constant) + std::to_string(level);
}
