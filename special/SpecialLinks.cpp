#include "special/SpecialLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "special/SpeicalBlockController.h"

// Links only the special block controller: its slot and the two hooks that reach it. LinkLandKinds
// assigns the same two hooks with the same bodies. The hooks look the controller up at each call
// and do nothing while there is none.
void LinkSpecial() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::SPEICAL_BLOCK_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::speicalBlockController>());
    StageLinks::Hooks& hooks = StageLinks::hooks;
    hooks.increaseLastBlockGage = [] {
        if (SpeicalBlockController* special = ControllerManager::speicalBlockController.Get())
            special->IncreaseLastBlockGage();
    };
    hooks.setSpeicialBlocks = [](const std::optional<LayoutRecord>& record, bool placing) {
        if (SpeicalBlockController* special = ControllerManager::speicalBlockController.Get())
            special->SetSpeicialBlocks(record, placing);
    };
}
