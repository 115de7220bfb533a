/*
 * Works out from the dice and the gold whether the screen should be on or off.
 */
#include "shops/NoDiceNoCoinController.h"

#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"

void NoDiceNoCoinController::ToggleScreen() {
    ResetDiceController* money = resetDiceController.Get();
    if (!money) return;
    int used = 0;
    for (Dice* dice : DiceController::AllDice())
        if (dice->IsDestroyed()) ++used;
    // With six destroyed dice and a cost of 10, 9 gold shows the screen and 10 hides it.
    if (used >= DICE_IN_HAND && money->GetCurrentMoney() < money->cost) ShowScreen();
    else HideScreen();
}

void NoDiceNoCoinController::ShowScreen() { gameObject->SetActive(true); }

void NoDiceNoCoinController::HideScreen() { gameObject->SetActive(false); }
