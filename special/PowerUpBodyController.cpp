/*
 * Counts up a bonus and sells it to the hand. AddPowerUpGage raises the stored gauge and the shown
 * texts by one; OnClickBody takes the cost and passes the stored gauge, not the text, to the dice.
 */
#include "special/PowerUpBodyController.h"

#include <string_view>

#include "core/AttackGageDisplay.h"
#include "core/ControllerManager.h"
#include "core/Dice.h"
#include "core/ResetDiceController.h"
#include "core/TextNumber.h"
#include "engine/ui/Text.h"

void PowerUpBodyController::AddPowerUpGage() {
    ++powerUpGage;
    engine::GameObject* area = pointArea.Get();
    if (!area) return;
    for (engine::Text* text : area->GetComponentsInChildren<engine::Text>(true)) {
        // A view into the text's own string; the new string is complete before the assignment
        // replaces what the view points at.
        std::string_view shown = text->text;
        if (!shown.empty() && shown.front() == '+') shown.remove_prefix(1);
        // the whole number after the sign, so "+9" goes on to "+10" and then "+11"
        text->text = "+" + TextNumber::Format(TextNumber::Parse(shown) + 1);
    }
}

void PowerUpBodyController::OnClickBody() {
    ResetDiceController* money = ControllerManager::resetDiceController.Get();
    // Money equal to the cost is enough; with less, nothing is spent or changed.
    if (!money || money->GetCurrentMoney() < cost) return;
    money->SpendCurrentMoney(cost);
    if (engine::GameObject* hand = Dices.Get())
        for (Dice* dice : hand->GetComponentsInChildren<Dice>(true)) dice->PowerUpDice(powerUpGage);
    // selected dice attack with their new numbers
    if (auto* gage = engine::World::Get().FindObjectOfType<AttackGageDisplay>()) gage->SumAttackGage();
}
