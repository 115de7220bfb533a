/*
 * Walks the live objects of the world and gathers one sentence for each rule that fails, without
 * stopping at the first, so a single call can report several. Dice come first, then the gauge, the
 * gold, the lands, the hearts and diamonds, and last the stores. It changes nothing in the game,
 * so it can run between any two steps.
 */
#include "tools/bot/RuleCheck.h"

#include "core/AttackGageDisplay.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "core/TextNumber.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "engine/core/World.h"
#include "solver/StagePosition.h"
#include "tools/bot/CheckedStores.h"

std::vector<std::string> RuleCheck::Breaks() {
    std::vector<std::string> breaks;
    engine::World& world = engine::World::Get();

    int selected = 0;
    for (Dice* die : DiceController::AllDice()) {
        if (die->IsDestroyed()) {
            // Hidden, and 0 when it was used; the mercenary and the wizard then change every die, used ones
            // too, so a hidden number may read more.
            engine::Text* number = die->diceText.Get();
            // The null test comes first, so the text is read only when there is a number object.
            // Text that does not parse counts as a break, like a negative number.
            int value = -1;
            if (!number || number->color.a > 0)
                breaks.push_back(die->gameObject->name + " is used but its number shows");
            else if (!TextNumber::TryParse(number->text, value) || value < 0)
                breaks.push_back(die->gameObject->name + " is used and reads " + number->text);
            if (die->CheckIsClicked()) breaks.push_back(die->gameObject->name + " is used and selected");
        } else if (die->CheckIsClicked()) {
            // Selected dice reading 3 and 4 make 7, and the gauge must then show 7. Used dice add
            // nothing.
            selected += die->GetCurrentNumber();
        }
    }
    // Without a gauge in the world there is nothing to compare, and the rule is passed over.
    if (auto* gage = world.FindObjectOfType<AttackGageDisplay>(true); gage && gage->gageNum != selected)
        breaks.push_back("the gauge shows " + std::to_string(gage->gageNum) + ", the selected dice make " +
                         std::to_string(selected));

    if (auto* money = world.FindObjectOfType<ResetDiceController>(true)) {
        if (money->GetCurrentMoney() < 0) breaks.push_back("gold below 0");
        if (money->GetCost() < 1) breaks.push_back("re-roll price below 1");
    }

    int width = BlockController::boardWidth;
    for (Block* land : world.FindObjectsOfType<Block>(true)) {
        std::string at = std::to_string(land->posX) + "," + std::to_string(land->posY);
        if (land->isDestroyed && land->isClickable) breaks.push_back("taken land " + at + " is clickable");
        // The castle stands where column and row both equal boardWidth: with a width of 5, at 5,5.
        bool castle = land->posX == width && land->posY == width;
        StagePosition::Kind kind = StagePosition::KindOf(land->blocksType);
        if (castle && kind != StagePosition::Kind::CASTLE && kind != StagePosition::Kind::ORDINARY)
            breaks.push_back("the castle is a special land (" + land->blocksType + ")");
    }

    if (NewHeartController::GetHeartAmount() < 0) breaks.push_back("hearts below 0");
    if (DiamondController::diamondAmount < 0) breaks.push_back("diamonds below 0");
    // A mismatch comes as "pref KEY" or "save KEY", which opens the sentence.
    for (const std::string& key : CheckedStores::Mismatches()) breaks.push_back(key + " does not read back as written");
    return breaks;
}
