#pragma once
// The stage's gold, the re-roll and its price, the turn counter and the re-roll button.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class BlockController;
class Dice;

class ResetDiceController : public engine::Behaviour {
    ENGINE_COMPONENT(ResetDiceController)
public:
    engine::Ref<engine::Text> turnText;
    std::string disabledResetDiceButtonImage;
    std::string abledResetDiceButtonImage;
    engine::Ref<engine::GameObject> moneyArea;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> attackPowerText;
    int cost = 5;
    int attackPower = 6;
    engine::Ref<BlockController> blockController;

    void Start() override;

    void OnClickButton();
    void ResetDices();
    void ResetOneDice();
    void ResetOneDice(int timesNumber);
    void IncreaseTurnCount();
    [[nodiscard]] int GetTurnCount() const;
    [[nodiscard]] int GetCurrentMoney() const;
    void AddMoneyAfterKill();
    void AddMoney(int targetAmount);
    void SpendCurrentMoney(int spendedCost);
    void SetCost(int newCost);
    [[nodiscard]] int GetCost() const { return cost; }
    void SetAttackPower(int power);
    [[nodiscard]] int GetDestroyedDiceCount() const;
    void ToggleResetDiceButton();
    void AbleResetDiceButton();
    void DisableResetDiceButton();

    // While the Maldives dice are chosen, one die of `dices`, drawn at random, shows 8. No step of
    // the stage calls it: the chosen dice change nothing in the stage's rolls.
    static void SetSpeicalDice(const std::vector<Dice*>& dices);

    // The gold a stage starts with: 25 up to stage 5, 20 up to stage 19, then 15.
    [[nodiscard]] static int GetStartingMoney(int levelNumber);

private:
    void SetMoney(int amount);
};
