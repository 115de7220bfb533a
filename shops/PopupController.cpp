#include "shops/PopupController.h"

#include "core/Constants.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"

void PopupController::Start() {
    // a popup remembered from an earlier scene is gone with it and reads as missing
    if (noDiamondPopup) return;
    if (engine::Transform* popup = transform().FindDeep(Constants::GAME_OBJECT_NAME::NO_DIAMOND_POPUP))
        noDiamondPopup = popup->gameObject->Handle();
}

void PopupController::ToggleNoDiamondPopup(bool isActive) {
    if (engine::GameObject* popup = noDiamondPopup.Get()) popup->SetActive(isActive);
}

[[maybe_unused]] static const bool popupControllerStaticsRegistered =
    engine::StaticState::Register(&PopupController::ResetStatics);

void PopupController::ResetStatics() {
    noDiamondPopup.Reset();
    heartShopSiblingIndex = 0;
}
