/*
 * Connects the stage core and the economy code to the progress controllers through slot fillers
 * and plain function hooks, so that the callers need not include those controllers. LinkProgress
 * has to run before a hook is first used. The hooks capture nothing and look their controller up
 * at each call, so they hold no pointer across a scene change; where the scene lacks the
 * controller, a query returns a fallback and an action does nothing.
 */
#include "progress/ProgressLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "economy/EconomyLinks.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/StoreTransaction.h"
#include "progress/LevelLoader.h"
#include "progress/MapController.h"
#include "progress/RewardController.h"
#include "progress/StartController.h"
#include "progress/StatisticsController.h"
#include "progress/StorageController.h"

namespace {

// The registry slot is tried first; the scene search covers a slot that is still empty.
LevelLoader* TheLevelLoader() {
    if (LevelLoader* loader = ControllerManager::levelLoader.Get()) return loader;
    return engine::World::Get().FindObjectOfType<LevelLoader>();
}

StatisticsController* TheResults() { return ControllerManager::InSlotOrScene(ControllerManager::statisticsController); }

// No slot is filled for the map here, so each call searches the scene.
MapController* TheMap() { return engine::World::Get().FindObjectOfType<MapController>(true); }

} // namespace

void LinkProgress() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::LEVEL_LOADER,
                                     ControllerManager::FillerOf<&ControllerManager::levelLoader>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::STATISTICS_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::statisticsController>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::START_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::startController>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::REWARD_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::rewardController>());
    StageLinks::Hooks& hooks = StageLinks::hooks;
    hooks.currentLevelNumber = [] {
        LevelLoader* loader = TheLevelLoader();
        return loader ? loader->currentLevelNumber : 0;
    };
    // On false, texts and types are left as the caller passed them.
    hooks.loadSavedBoard = [](int level, std::vector<std::string>& texts, std::vector<std::string>& types) {
        if (!StorageController::IsBlocksSaved(level)) return false;
        texts = StorageController::LoadBlocksText(level);
        types = StorageController::LoadBlocksType(level);
        return true;
    };
    // The transaction is opened before the first write and committed after the second, so both
    // lists are stored together.
    hooks.saveBoard = [](int level, const std::vector<std::string>& types, const std::vector<std::string>& texts) {
        // the types alone would count as a saved board whose texts are missing
        engine::StoreTransaction transaction = engine::Services::Transaction();
        StorageController::SaveBlocksType(level, types);
        StorageController::SaveBlocksText(level, texts);
        (void)transaction.Commit();
    };
    // The counters belong to the results controller; in a scene without one the count is skipped.
    hooks.updateFactor01 = [] {
        if (StatisticsController* results = TheResults()) results->UpdateFactor01();
    };
    hooks.updateFactor02 = [] {
        if (StatisticsController* results = TheResults()) results->UpdateFactor02();
    };
    hooks.updateFactor03 = [] {
        if (StatisticsController* results = TheResults()) results->UpdateFactor03();
    };
    hooks.updateStarsStatisticDisplay = [] {
        if (StatisticsController* results = TheResults()) results->UpdateStarsStatisticDisplay();
    };
    // Without a map the class constant answers, the same 20 that a map's own field starts with, so
    // the page size is never 0 for want of a map.
    hooks.restrictedMapCount = [] {
        MapController* map = TheMap();
        return map ? map->GetRestrictedMapCount() : MapController::RESTRICTED_MAP_COUNT;
    };

    EconomyLinks::Hooks& economy = EconomyLinks::hooks;
    // Without a loader the answer is false, the same as for a loader that is not going on.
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
    // Enters the stage last chosen on the map; OnClickMap itself stops when none was chosen.
    economy.onClickMap = [] {
        if (MapController* map = TheMap()) map->OnClickMap();
    };
    // The key is tested before loading, so LoadDiamondAmount is called only when an amount has
    // been stored.
    economy.loadDiamondAmount = [] {
        // a first start has none: the wallet holds 0
        return StorageController::IsKeyExists(StorageController::STORAGE_KEY::DIAMOND_AMOUNT)
                   ? StorageController::LoadDiamondAmount()
                   : 0;
    };
    economy.saveDiamondAmount = [](int targetAmount) { StorageController::SaveDiamondAmount(targetAmount); };
}
