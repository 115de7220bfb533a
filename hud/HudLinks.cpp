#include "hud/HudLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "economy/EconomyLinks.h"
#include "engine/core/World.h"
#include "hud/UIAlignController.h"
#include "hud/UIController.h"
#include "progress/FlowLinks.h"
#include "progress/RewardController.h"
#include "progress/StartController.h"
#include "special/ItemController.h"

namespace {

UIController* TheHud() { return ControllerManager::InSlotOrScene(ControllerManager::uiController); }

UIAlignController* TheLayout() { return engine::World::Get().FindObjectOfType<UIAlignController>(true); }

// A hook already filled is kept: linking again changes nothing, and a test may stand in for the HUD.
template <class Hook, class Fill>
void Link(Hook& hook, Fill fill) {
    if (!hook) hook = fill;
}

} // namespace

void LinkHud() {
    ControllerManager::SetSlotFiller(ControllerManager::Slot::UI_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::uiController>());

    EconomyLinks::Hooks& economy = EconomyLinks::hooks;
    Link(economy.toggleNoHeartCanvas, [](bool isShown) {
        if (UIController* hud = TheHud()) hud->ToggleNoHeartCanvas(isShown);
    });
    Link(economy.showToast, [](std::string_view description, int lineCount) {
        if (UIController* hud = TheHud()) hud->ShowToast(description, lineCount);
    });
    Link(economy.showRewardEffect, [] {
        if (UIController* hud = TheHud()) hud->ShowRewardEffect();
    });

    Link(FlowLinks::hooks.deactiveStartButton, [] {
        if (UIAlignController* layout = TheLayout()) layout->DeactiveStartButton();
    });
    Link(FlowLinks::hooks.activeHeartUseAnimation, [] {
        if (UIAlignController* layout = TheLayout()) layout->ActiveHeartUseAnimation();
    });

    Link(StageLinks::hooks.updateBackgroundImage, [] {
        if (UIAlignController* layout = TheLayout()) layout->UpdateBackgroundImage();
    });
    Link(StageLinks::hooks.updateBlocksNumberColor, [] {
        if (UIAlignController* layout = TheLayout()) layout->UpdateBlocksNumberColor();
    });

    // the explosive warehouse's blow shakes the board cameras through the HUD, which hosts the shakes
    Link(ItemController::shakeCamera, [] {
        if (UIController* hud = TheHud()) hud->ShakeCamera();
    });

    // what the HUD reads of the reward box and asks of the stage start screen
    Link(HudLinks::hooks.rewardTargetTimeStamp, []() -> std::optional<int64_t> {
        if (!ControllerManager::rewardController) return std::nullopt;
        return RewardController::GetRewardTargetTimeStamp();
    });
    Link(HudLinks::hooks.hideStartScreen, [] {
        if (StartController* start = ControllerManager::startController.Get()) start->HideScreen();
    });
}
