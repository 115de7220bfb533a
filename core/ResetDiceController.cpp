/*
 * Sells new rolls for used dice and keeps the money, price, attack power and turn count on the
 * stage's labels. Money and turns live in the label texts and are parsed back when read, while
 * price and attack power have fields that their labels mirror. A purchase runs from OnClickButton
 * through the money check and the payment to ResetDices, which rolls the used dice, counts the
 * turn and refreshes the button. The button state is worked out when ToggleResetDiceButton is
 * called and does not follow later changes by itself.
 */
#include "core/ResetDiceController.h"

#include "core/AttackGageDisplay.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/ControllerManager.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/StageLinks.h"
#include "core/TextNumber.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using Stage = Constants::GAME_OBJECT_NAME::STAGE;

// These are compared with StageLinks::DialogueTurn(), and the resets below behave differently at
// those turns.
constexpr int TURN_GIVING_DICE_BACK_IN_TUTORIAL = 15;
constexpr int TURN_OF_LAST_DIE_IN_TUTORIAL = 17;
constexpr int TURN_OF_REROLL_IN_TUTORIAL = 19;

// Gives an empty reference if no object has the name; the setters then skip that label.
engine::Ref<engine::Text> SceneText(std::string_view name) {
    engine::GameObject* object = engine::World::Get().FindIncludingInactive(name);
    return object ? object->GetRef<engine::Text>() : engine::Ref<engine::Text>();
}

}  // namespace

// The bounds are inclusive: level 5 starts with 25, levels 6 to 19 with 20, and level 20 with 15.
// Level 0 also gets 25.
int ResetDiceController::GetStartingMoney(int levelNumber) {
    if (levelNumber <= 5) return 25;
    if (levelNumber <= 19) return 20;
    return 15;
}

void ResetDiceController::SetSpeicalDice(const std::vector<Dice*>& dices) {
    // The draw below needs at least one die to point at; with six dice its index runs from 0 to 5.
    if (dices.empty()) return;
    if (engine::Services::Preferences().GetInt(Constants::PREFERENCE_KEY::USED_MALDIVES_DICE) != 1) return;
    dices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(dices.size())))]->EffectMaldivesDice();
}

void ResetDiceController::Start() {
    engine::World& world = engine::World::Get();
    blockController = engine::RefOf(world.FindObjectOfType<BlockController>());
    if (engine::GameObject* area = world.FindIncludingInactive(Stage::MONEY_AREA)) moneyArea = area->Handle();
    costText = SceneText(Stage::COST_TEXT);
    moneyText = SceneText(Stage::MONEY_TEXT);
    attackPowerText = SceneText(Stage::ATTACK_POWER_TEXT);

    // The labels must be found before this, because SetMoney keeps the amount nowhere but in the
    // text.
    SetMoney(GetStartingMoney(StageLinks::CurrentLevelNumber()));
    // Passing the field its own value brings the label in line with it.
    SetCost(cost);
    SetAttackPower(attackPower);
    if (engine::SceneManager::Get().ActiveSceneName() == Constants::SCENE_NAME::LEVEL) DisableResetDiceButton();
}

void ResetDiceController::OnClickButton() {
    // Having exactly the cost is enough and leaves 0.
    if (GetCurrentMoney() < cost) return;
    StageLinks::PlaySound("getNewDice");
    // Paid before the roll, so the button refresh and the screen toggle that ResetDices sets off
    // run with the reduced amount.
    SetMoney(GetCurrentMoney() - cost);
    ResetDices();
    if (BlockController* board = blockController.Get()) board->HandleLastBlock("", 0);
    if (StageLinks::DialogueTurn() == TURN_OF_REROLL_IN_TUTORIAL) StageLinks::ApplyDialogue();
}

void ResetDiceController::ResetDices() {
    // At this turn no die is rolled: the caller has already taken the payment and goes on to
    // advance the dialogue.
    if (StageLinks::DialogueTurn() == TURN_OF_REROLL_IN_TUTORIAL) return;
    int rolled = 0;
    for (Dice* dice : DiceController::AllDice()) {
        if (!dice->IsDestroyed()) continue;
        dice->ResetDice();
        ++rolled;
    }
    // A reset that found no used die does not count as a turn, though the steps below still run.
    if (rolled > 0) IncreaseTurnCount();
    ToggleResetDiceButton();
    StageLinks::IncreaseLastBlockGage();
    if (auto* gage = engine::World::Get().FindObjectOfType<AttackGageDisplay>()) gage->SumAttackGage();
}

void ResetDiceController::ResetOneDice() {
    int turn = StageLinks::DialogueTurn();
    if (turn == TURN_GIVING_DICE_BACK_IN_TUTORIAL) return;
    for (Dice* dice : DiceController::AllDice()) {
        // At turn 17 the die is chosen by name, whether or not it is used; otherwise the first
        // used die in scene order is taken.
        bool chosen = turn == TURN_OF_LAST_DIE_IN_TUTORIAL ? dice->Name() == "Dice (6)" : dice->IsDestroyed();
        if (!chosen) continue;
        dice->ResetDice();
        ToggleResetDiceButton();
        return;
    }
}

// This form does not look at the dialogue turn. It resets the first used die and multiplies its
// new roll, so a 3 with timesNumber 2 shows 6.
void ResetDiceController::ResetOneDice(int timesNumber) {
    for (Dice* dice : DiceController::AllDice()) {
        if (!dice->IsDestroyed()) continue;
        dice->ResetDice(timesNumber);
        ToggleResetDiceButton();
        return;
    }
}

void ResetDiceController::IncreaseTurnCount() {
    // The count is read from the label and written back with the same suffix that GetTurnCount
    // cuts off, so both must use TURN_SUFFIX.
    if (engine::Text* text = turnText.Get())
        text->text = TextNumber::Format(GetTurnCount() + 1) + std::string(Constants::TURN_SUFFIX);
    // the results count the turn even where the stage shows no counter
    StageLinks::UpdateFactor03();
}

int ResetDiceController::GetTurnCount() const {
    engine::Text* text = turnText.Get();
    if (!text) return 0;
    std::string_view shown = text->text;
    // Parses what stands before the suffix. If the suffix is missing, find returns npos and substr
    // keeps the whole text.
    return TextNumber::Parse(shown.substr(0, shown.find(Constants::TURN_SUFFIX)));
}

int ResetDiceController::GetCurrentMoney() const {
    engine::Text* text = moneyText.Get();
    return text ? TextNumber::Parse(text->text) : 0;
}

void ResetDiceController::SetMoney(int amount) {
    if (engine::Text* text = moneyText.Get()) text->text = TextNumber::Format(amount);
}

void ResetDiceController::AddMoneyAfterKill() { SetMoney(GetCurrentMoney() + 1); }

void ResetDiceController::AddMoney(int targetAmount) {
    SetMoney(GetCurrentMoney() + targetAmount);
    // Below the cost a reset still cannot be bought, so the screen and button stay as they are.
    // With a cost of 10, going from 8 to 9 stops here and going from 8 to 10 continues.
    if (GetCurrentMoney() < cost) return;
    StageLinks::ToggleNoDiceNoCoinScreen();
    ToggleResetDiceButton();
}

void ResetDiceController::SpendCurrentMoney(int spendedCost) {
    // If the money is too low the amount stays unchanged, and the caller gets no sign of it.
    if (GetCurrentMoney() >= spendedCost) SetMoney(GetCurrentMoney() - spendedCost);
}

void ResetDiceController::SetCost(int newCost) {
    cost = newCost;
    if (engine::Text* text = costText.Get()) text->text = TextNumber::Format(cost);
}

void ResetDiceController::SetAttackPower(int power) {
    attackPower = power;
    // The label shows a range that starts at 1, so a power of 6 reads 1-6.
    if (engine::Text* text = attackPowerText.Get()) text->text = "1-" + TextNumber::Format(power);
}

int ResetDiceController::GetDestroyedDiceCount() const {
    int used = 0;
    for (Dice* dice : DiceController::AllDice())
        if (dice->IsDestroyed()) ++used;
    return used;
}

void ResetDiceController::ToggleResetDiceButton() {
    // Both conditions must hold: one used die with money equal to the cost enables the button,
    // while a full hand disables it however much money there is.
    if (GetDestroyedDiceCount() > 0 && GetCurrentMoney() >= cost) AbleResetDiceButton();
    else DisableResetDiceButton();
}

void ResetDiceController::AbleResetDiceButton() {
    engine::GameObject* area = moneyArea.Get();
    auto* button = area ? area->GetComponent<engine::Button>() : nullptr;
    // An enabled button returns early, so repeated refreshes do not rewrite its colours.
    if (!button || button->interactable) return;
    button->interactable = true;
    if (auto* picture = area->GetComponent<engine::Image>()) picture->color = engine::Color::Rgba(255, 255, 255, 255);
    if (engine::Text* text = costText.Get()) text->color = engine::Color::Rgba(0, 0, 0, 255);
}

void ResetDiceController::DisableResetDiceButton() {
    engine::GameObject* area = moneyArea.Get();
    auto* button = area ? area->GetComponent<engine::Button>() : nullptr;
    // The colours change together with interactable, here and in AbleResetDiceButton, so the flag
    // also tells which look is showing. Setting the flag elsewhere would make this check skip the
    // recolouring.
    if (!button || !button->interactable) return;
    button->interactable = false;
    if (auto* picture = area->GetComponent<engine::Image>()) picture->color = engine::Color::Rgba(255, 255, 255, 100);
    if (engine::Text* text = costText.Get()) text->color = engine::Color::Rgba(82, 77, 74, 80);
}
