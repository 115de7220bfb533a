/*
 * Connects the stage core to the special lands by filling two controller slots and the StageLinks
 * hooks. The core then calls through the hooks without including any header from here. The lambdas
 * look their controller up at the moment of the call, so the link can be made before a controller
 * exists, and a hook called without one does nothing or returns an empty result. The rewards and
 * tooltips are static functions and are linked directly by address.
 */
#include "special/LandKindLinks.h"

#include "core/Block.h"
#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "special/ItemController.h"
#include "special/LandRewards.h"
#include "special/LandTooltip.h"
#include "special/NewLandInfoController.h"
#include "special/SpeicalBlockController.h"

void LinkLandKinds() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::SPEICAL_BLOCK_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::speicalBlockController>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::ITEM_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::itemController>());
    StageLinks::Hooks& hooks = StageLinks::hooks;
    hooks.increaseLastBlockGage = [] {
        if (SpeicalBlockController* special = ControllerManager::speicalBlockController.Get())
            special->IncreaseLastBlockGage();
    };
    hooks.setSpeicialBlocks = [](const std::optional<LayoutRecord>& record, bool placing) {
        if (SpeicalBlockController* special = ControllerManager::speicalBlockController.Get())
            special->SetSpeicialBlocks(record, placing);
    };

    hooks.chosenItemType = [] {
        ItemController* items = ControllerManager::itemController.Get();
        // Without an item controller the answer is an empty string, the same as when no type is
        // stored.
        return items ? items->onClickedType : std::string();
    };
    hooks.getItemReward = [](Block& block) {
        if (ItemController* items = ControllerManager::itemController.Get()) items->GetItemReward(block);
    };
    hooks.getSpecialBlockReward = &LandRewards::GetSpecialBlockReward;

    hooks.openNewLandCard = [](std::string_view landKey) {
        auto* card = engine::World::Get().FindObjectOfType<NewLandInfoController>(true);
        if (!card) return false;
        // The key must be set before the toggle, which fills the card from it and logs it. False
        // tells the caller that the scene has no card.
        NewLandInfoController::SetLandType(landKey);
        card->ToggleNewLandInfoCanvas(true);
        return true;
    };

    hooks.setTooltipInfo = &LandTooltip::SetTooltipInfo;
    hooks.toggleTooltip = &LandTooltip::ToggleTooltip;
    hooks.showTooltip = &LandTooltip::ShowTooltip;
    hooks.closeTooltip = &LandTooltip::CloseTooltip;
    hooks.hideTooltip = &LandTooltip::HideTooltip;
}
