/*
 * Works on the hand by searching the scene anew on each call, so there is no stored list to keep
 * in step. Used dice still turn up in that search, since they are hidden and not removed, and the
 * methods tell dice apart by the flags on Dice. A selected die is either used up by DestroyDices
 * or released by UnbounceDices.
 */
#include "core/DiceController.h"

#include <algorithm>

#include "core/Dice.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace {
constexpr int RAISED_ORDER = 102;
constexpr int RESTING_ORDER = 6;
}  // namespace

std::vector<Dice*> DiceController::AllDice() { return engine::World::Get().FindObjectsOfType<Dice>(true); }

int DiceController::GetClickedDiceCount() const {
    auto dice = AllDice();
    return static_cast<int>(std::count_if(dice.begin(), dice.end(), [](Dice* d) { return d->CheckIsClicked(); }));
}

int DiceController::GetDestroyedDiceCount() const {
    auto dice = AllDice();
    return static_cast<int>(std::count_if(dice.begin(), dice.end(), [](Dice* d) { return d->IsDestroyed(); }));
}

void DiceController::DestroyDices() {
    // DestoryDice also clears the selection, so a second call does not spend the same dice twice.
    for (Dice* dice : AllDice())
        if (dice->CheckIsClicked()) dice->DestoryDice();
}

// The draw covers the ready dice only: with all six ready it is the same draw over positions 0 to 5,
// and with fewer it can no longer point past the end.
int DiceController::GetDiceNumberRandomly() const {
    std::vector<int> numbers;
    for (Dice* dice : AllDice())
        if (!dice->IsDestroyed()) numbers.push_back(dice->GetCurrentNumber());
    if (numbers.empty()) {
        engine::Log::Warn("dice: no ready die to take a number from");
        return 0;
    }
    // Range excludes its end, so ready dice showing 2, 5 and 5 give an index from 0 to 2, and the
    // 5 holds two of the three places.
    return numbers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(numbers.size())))];
}

void DiceController::BounceDices() {
    if (engine::Canvas* canvas = dicesCanvas.Get()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = RAISED_ORDER;
    }
}

void DiceController::UnbounceDices() {
    if (engine::Canvas* canvas = dicesCanvas.Get()) {
        canvas->overrideSorting = false;
        canvas->sortingOrder = RESTING_ORDER;
    }
    // Runs even without a canvas: lowering the hand also unselects its dice and takes their
    // numbers back off the gage.
    for (Dice* dice : AllDice()) dice->UnClickDice();
}

// If two dice share a name, the first in scene order is returned.
Dice* DiceController::GetOneDice(std::string_view name) const {
    for (Dice* dice : AllDice())
        if (dice->Name() == name) return dice;
    return nullptr;
}

void DiceController::ToggleDicesClick(bool isAllow) {
    for (Dice* dice : AllDice()) dice->ToggleAllowClick(isAllow);
}

void DiceController::ToggleOneDiceClick(std::string_view type, bool isAllow) {
    if (Dice* dice = GetOneDice(type)) dice->ToggleAllowClick(isAllow);
}

bool DiceController::isDicesPickRight(const std::vector<std::string>& names, int count) const {
    int picked = 0;
    for (Dice* dice : AllDice())
        if (dice->CheckIsClicked() && std::find(names.begin(), names.end(), dice->Name()) != names.end()) ++picked;
    // Selected dice outside the list are not counted: with two names listed and count 2, picking
    // both plus a third die still returns true.
    return picked == count;
}
