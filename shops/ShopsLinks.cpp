#include "shops/ShopsLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "engine/core/World.h"
#include "shops/NoDiceNoCoinController.h"

void LinkShops() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::NO_DICE_NO_COIN_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::noDiceNoCoinController>());
    StageLinks::hooks.toggleNoDiceNoCoinScreen = [] {
        NoDiceNoCoinController* screen = ControllerManager::noDiceNoCoinController.Get();
        // the screen starts hidden, so it may not have joined the registry yet
        if (!screen) screen = engine::World::Get().FindObjectOfType<NoDiceNoCoinController>(true);
        if (screen) screen->ToggleScreen();
    };
}
