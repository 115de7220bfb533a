#include "progress/ProgressLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "economy/EconomyLinks.h"
#include "engine/core/World.h"
#include "progress/LevelLoader.h"
#include "progress/StorageController.h"

namespace {

LevelLoader* TheLevelLoader() {
    if (LevelLoader* loader = ControllerManager::levelLoader.Get()) return loader;
    return engine::World::Get().FindObjectOfType<LevelLoader>();
}

} // namespace

void LinkProgress() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::LEVEL_LOADER,
                                     ControllerManager::FillerOf<&ControllerManager::levelLoader>());
    StageLinks::Hooks& hooks = StageLinks::hooks;
    hooks.currentLevelNumber = [] {
        LevelLoader* loader = TheLevelLoader();
        return loader ? loader->currentLevelNumber : 0;
    };
    hooks.loadSavedBoard = [](int level, std::vector<std::string>& texts, std::vector<std::string>& types) {
        if (!StorageController::IsBlocksSaved(level)) return false;
        texts = StorageController::LoadBlocksText(level);
        types = StorageController::LoadBlocksType(level);
        return true;
    };
    hooks.saveBoard = [](int level, const std::vector<std::string>& types, const std::vector<std::string>& texts) {
        StorageController::SaveBlocksType(level, types);
        StorageController::SaveBlocksText(level, texts);
    };

    EconomyLinks::Hooks& economy = EconomyLinks::hooks;
    economy.isGoingToNextLevel = [] {
        LevelLoader* loader = TheLevelLoader();
        return loader && loader->GetIsGoingToNextLevel();
    };
    economy.setIsGoingToNextLevel = [](bool isGoingToNextLevel) {
        if (LevelLoader* loader = TheLevelLoader()) loader->SetIsGoingToNextLevel(isGoingToNextLevel);
    };
    economy.loadNextLevel = [] {
        if (LevelLoader* loader = TheLevelLoader()) loader->LoadNextLevel();
    };
    economy.loadCurrentScene = [] {
        if (LevelLoader* loader = TheLevelLoader()) loader->LoadCurrentScene();
    };
    // Until the map has a controller of its own, the loader remembers the stage tapped on it.
    economy.onClickMap = [] {
        if (LevelLoader* loader = TheLevelLoader(); loader && loader->clickedLevelNumber > 0)
            loader->LoadClickedMap(loader->clickedLevelNumber);
    };
    economy.loadDiamondAmount = [] {
        // a first start has none: the wallet holds 0
        return StorageController::IsKeyExists(StorageController::STORAGE_KEY::DIAMOND_AMOUNT)
                   ? StorageController::LoadDiamondAmount()
                   : 0;
    };
    economy.saveDiamondAmount = [](int targetAmount) { StorageController::SaveDiamondAmount(targetAmount); };
}
