#include "shops/ShopsLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "economy/EconomyLinks.h"
#include "engine/core/World.h"
#include "progress/FlowLinks.h"
#include "shops/NoDiceNoCoinController.h"
#include "shops/PauseController.h"

namespace {

NoDiceNoCoinController* TheNoDiceNoCoinScreen() {
    if (NoDiceNoCoinController* screen = ControllerManager::noDiceNoCoinController.Get()) return screen;
    // the screen starts hidden, so it may not have joined the registry yet
    return engine::World::Get().FindObjectOfType<NoDiceNoCoinController>(true);
}

} // namespace

void LinkShops() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::NO_DICE_NO_COIN_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::noDiceNoCoinController>());
    StageLinks::hooks.toggleNoDiceNoCoinScreen = [] {
        if (NoDiceNoCoinController* screen = TheNoDiceNoCoinScreen()) screen->ToggleScreen();
    };
    EconomyLinks::hooks.hideNoDiceNoCoinScreen = [] {
        if (NoDiceNoCoinController* screen = TheNoDiceNoCoinScreen()) screen->HideScreen();
    };
    FlowLinks::hooks.hidePauseScreen = [] {
        if (auto* pause = engine::World::Get().FindObjectOfType<PauseController>()) pause->HideScreen();
    };
}
