/*
 * Joins the shops and screens to the rest of the game, which reaches them through hooks and slots.
 * LinkShops fills these in, and each hook looks up its target when it is called rather than when
 * it is linked. A hook therefore holds no pointer into a scene, and does nothing when its target
 * is not found.
 */
#include "shops/ShopsLinks.h"

#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "economy/EconomyLinks.h"
#include "engine/core/World.h"
#include "progress/FlowLinks.h"
#include "progress/PanelLinks.h"
#include "shops/AfterPurchaseEffectController.h"
#include "shops/HeartShopController.h"
#include "shops/ItemShopController.h"
#include "shops/NoDiceNoCoinController.h"
#include "shops/PauseController.h"
#include "special/ItemController.h"

namespace {

// The screen and the shop start hidden.
NoDiceNoCoinController* TheNoDiceNoCoinScreen() {
    return ControllerManager::InSlotOrScene(ControllerManager::noDiceNoCoinController);
}

ItemShopController* TheItemShop() { return ControllerManager::InSlotOrScene(ControllerManager::itemShopController); }

} // namespace

void LinkShops() {
    // The slot and the member given to FillerOf must name the same controller, since the filler is
    // built from the member alone.
    ControllerManager::SetSlotFiller(ControllerManager::Slot::NO_DICE_NO_COIN_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::noDiceNoCoinController>());
    // The caller only asks for a fresh check; ToggleScreen decides from the dice and the gold
    // whether the screen shows.
    StageLinks::hooks.toggleNoDiceNoCoinScreen = [] {
        if (NoDiceNoCoinController* screen = TheNoDiceNoCoinScreen()) screen->ToggleScreen();
    };
    // Hides the screen outright, without looking at the dice or the gold.
    EconomyLinks::hooks.hideNoDiceNoCoinScreen = [] {
        if (NoDiceNoCoinController* screen = TheNoDiceNoCoinScreen()) screen->HideScreen();
    };
    FlowLinks::hooks.hidePauseScreen = [] {
        if (auto* pause = engine::World::Get().FindObjectOfType<PauseController>()) pause->HideScreen();
    };

    ControllerManager::SetSlotFiller(ControllerManager::Slot::HEART_SHOP_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::heartShopController>());
    ControllerManager::SetSlotFiller(ControllerManager::Slot::ITEM_SHOP_CONTROLLER,
                                     ControllerManager::FillerOf<&ControllerManager::itemShopController>());
    // Set on every call, unlike the panel hooks below, so linking again replaces whatever was
    // there. It only opens the shop; closing is left to the shop's own buttons.
    ItemController::openItemShop = [](std::string_view type) {
        if (ItemShopController* shop = TheItemShop()) shop->ToggleItemShopCanvas(true, type);
    };
    // a hook already filled is kept, so a test may stand in for the panels
    if (!PanelLinks::hooks.showAfterPurchaseScreen)
        PanelLinks::hooks.showAfterPurchaseScreen = [](std::string_view type, int targetAmount) {
            if (auto* screen = engine::World::Get().FindObjectOfType<AfterPurchaseEffectController>(true))
                screen->ShowScreen(type, targetAmount);
        };
    // Tested apart from the hook above, so one can be replaced while the other still gets the real
    // panel.
    if (!PanelLinks::hooks.toggleHeartShopCanvas)
        PanelLinks::hooks.toggleHeartShopCanvas = [](bool isShown) {
            if (HeartShopController* shop = ControllerManager::InSlotOrScene(ControllerManager::heartShopController))
                shop->ToggleHeartShopCanvas(isShown);
        };
}
