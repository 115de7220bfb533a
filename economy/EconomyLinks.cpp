/*
 * Hands ControllerManager one filler for each of the two economy slots; the slot and the member
 * pointer in a call must belong together.
 */
#include "economy/EconomyLinks.h"

#include "core/ControllerManager.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"

void LinkEconomy() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::NEW_HEART_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::newHeartController>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::DIAMOND_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::diamondController>());
}
