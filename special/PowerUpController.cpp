/*
 * Hides the body on Awake; each later HandlePowerUpBody call shows it and adds another point to
 * its gauge.
 */
#include "special/PowerUpController.h"

#include "special/PowerUpBodyController.h"

void PowerUpController::Awake() {
    if (engine::GameObject* b = body.Get()) b->SetActive(false);
}

void PowerUpController::HandlePowerUpBody() {
    engine::GameObject* b = body.Get();
    if (!b) return;
    b->SetActive(true);
    if (auto* controller = b->GetComponent<PowerUpBodyController>()) controller->AddPowerUpGage();
}
