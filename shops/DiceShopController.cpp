/*
 * Switches the screen through its CanvasGroup alone, alpha and touch blocking together, so a
 * hidden screen takes no touches; without a group nothing changes.
 */
#include "shops/DiceShopController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

void DiceShopController::ShowScreen() { Show(true); }

void DiceShopController::HideScreen() { Show(false); }

void DiceShopController::Show(bool shown) {
    auto* group = gameObject->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
}
