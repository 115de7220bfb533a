/*
 * Keeps the attack total as a number and rewrites its label through Show after a change, so both
 * agree as long as gageNum is changed through these methods.
 */
#include "core/AttackGageDisplay.h"

#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/TextNumber.h"

void AttackGageDisplay::Start() {
    gageText = gameObject->GetRef<engine::Text>();
    Show();
}

void AttackGageDisplay::Show() {
    if (!gageText) gageText = gameObject->GetRef<engine::Text>();
    if (engine::Text* text = gageText.Get()) text->text = TextNumber::Format(gageNum);
}

void AttackGageDisplay::AddGageNum(int amount) {
    gageNum += amount;
    Show();
}

void AttackGageDisplay::SpendGageNum(int amount) {
    // Spending more than is held changes nothing: with 5 held, a spend of 7 leaves 5.
    if (gageNum < amount) return;
    gageNum -= amount;
    Show();
}

void AttackGageDisplay::SumAttackGage() {
    gageNum = 0;
    for (Dice* dice : DiceController::AllDice())
        if (dice->CheckIsClicked()) gageNum += dice->GetCurrentNumber();
    Show();
}

void AttackGageDisplay::ResetAttackGage() {
    gageNum = 0;
    Show();
}

std::string AttackGageDisplay::GetAttackGage() const {
    // The label is the first source; gageNum is formatted only when there is no label.
    if (engine::Text* text = gageText.Get()) return text->text;
    return TextNumber::Format(gageNum);
}
