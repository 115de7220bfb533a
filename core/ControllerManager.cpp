/*
 * Fills and empties a class-level registry of the scene's controllers. A table holds one function
 * pointer per Slot; Awake runs it in enum order, renews the shaker list unless the object is a
 * cloned block, and then calls _initialize, so derived setup can already read the registry. Three
 * fillers are set here and other slots get theirs through SetSlotFiller, which has to happen
 * before an Awake that relies on them. ResetRegistry drops the stored references but leaves the
 * fillers and the shaker finder in place.
 */
#include "core/ControllerManager.h"

#include <array>

#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "engine/core/StaticState.h"

namespace {

using Slot = ControllerManager::Slot;

// The table is built on first use, so another file's static initializer can call SetSlotFiller
// before this file's own statics are ready. Slots not set here start as null and FillRegistry
// skips them.
std::array<ControllerManager::Filler, static_cast<size_t>(Slot::COUNT)>& Fillers() {
    static std::array<ControllerManager::Filler, static_cast<size_t>(Slot::COUNT)> fillers = [] {
        std::array<ControllerManager::Filler, static_cast<size_t>(Slot::COUNT)> core{};
        core[static_cast<size_t>(Slot::DICE_CONTROLLER)] =
            ControllerManager::FillerOf<&ControllerManager::diceController>();
        core[static_cast<size_t>(Slot::BLOCK_CONTROLLER)] =
            ControllerManager::FillerOf<&ControllerManager::blockController>();
        core[static_cast<size_t>(Slot::RESET_DICE_CONTROLLER)] =
            ControllerManager::FillerOf<&ControllerManager::resetDiceController>();
        return core;
    }();
    return fillers;
}

ControllerManager::ShakerFinder& CameraShakerFinder() {
    static ControllerManager::ShakerFinder finder = nullptr;
    return finder;
}

[[maybe_unused]] const bool registryResetRegistered = engine::StaticState::Register(&ControllerManager::ResetRegistry);

} // namespace

void ControllerManager::SetSlotFiller(Slot slot, Filler filler) {
    // COUNT is the array's size, so as an index it would lie one past the end.
    if (slot == Slot::COUNT) return;
    Fillers()[static_cast<size_t>(slot)] = filler;
}

void ControllerManager::SetCameraShakerFinder(ShakerFinder finder) { CameraShakerFinder() = finder; }

void ControllerManager::FillRegistry() {
    for (Filler filler : Fillers())
        if (filler) filler();
}

void ControllerManager::RenewCameraShakers() {
    // Cleared first, so without a finder the list ends empty instead of keeping older references.
    cameraShakersForPlate.clear();
    if (ShakerFinder finder = CameraShakerFinder()) cameraShakersForPlate = finder();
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
