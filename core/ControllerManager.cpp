#include "core/ControllerManager.h"

#include "audio/CameraShaker.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "progress/LevelLoader.h"
#include "shops/NoDiceNoCoinController.h"
#include "special/SpeicalBlockController.h"

// Each kind joins the fill list once its class exists.
void ControllerManager::FillRegistry() {
    FillSlot(levelLoader);
    FillSlot(diceController);
    FillSlot(blockController);
    FillSlot(noDiceNoCoinController);
    FillSlot(speicalBlockController);
    FillSlot(resetDiceController);
}

void ControllerManager::RenewCameraShakers() {
    cameraShakersForPlate.clear();
    for (CameraShaker* shaker : engine::World::Get().FindObjectsOfType<CameraShaker>())
        cameraShakersForPlate.push_back(engine::Ref<CameraShaker>(shaker->gameObject->Id(), shaker));
}

void ControllerManager::Awake() {
    FillRegistry();
    if (Name() != Constants::GAME_OBJECT_NAME::STAGE::CLONED_BLOCK) RenewCameraShakers();
    _initialize();
}

void ControllerManager::ResetRegistry() {
    levelLoader.Reset();
    diceController.Reset();
    blockController.Reset();
    itemController.Reset();
    noDiceNoCoinController.Reset();
    speicalBlockController.Reset();
    statisticsController.Reset();
    resetDiceController.Reset();
    uiController.Reset();
    heartShopController.Reset();
    itemShopController.Reset();
    startController.Reset();
    newHeartController.Reset();
    diamondController.Reset();
    rewardController.Reset();
    cameraShakersForPlate.clear();
}
