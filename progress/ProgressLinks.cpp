#include "progress/ProgressLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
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
}
