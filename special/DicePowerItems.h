#pragma once
// The dice items of the mercenary, wizard and relics lands: the two item slots they wait in, what
// each does to the dice when its slot is touched, and their animations.
#include "engine/core/GameObject.h"

class Block;

class DicePowerItems {
public:
    static constexpr float ARMY_ANIMATION_SECONDS = 1.31f;
    static constexpr float WIZARD_ANIMATION_SECONDS = 0.9f;
    static constexpr float RELICS_FLIGHT_SECONDS = 2.5f;
    static constexpr float RELICS_FLIGHT_X = 420;
    static constexpr int RELICS_TIMES = 10;

    // Puts the item of the taken land's kind into the slot the fill counters choose, replacing
    // whatever was there; the slot's button then uses it on that land.
    static void PutItemInSlot(Block& land);
    // The slot that takes the next item, counted; null without "Item Slot".
    [[nodiscard]] static engine::GameObject* GetSelectedSlot();
    // Empties a slot after its item was used; the next item goes to the slot emptied.
    static void ResetSelectedSlot(engine::GameObject* slot);

    // Mercenary (1: +1 to every die) and wizard (2: every die doubled); ignored with all six dice used.
    static void IncreaseDiceNumberBySpeicalBlock(Block& land, int powerUpGage, engine::GameObject* slot);
    // Relics: the first used die comes back rolled times ten; ignored with no die used.
    static void MultiplyDiceNumberBySpeicalBlock(Block& land, engine::GameObject* slot);

    static void SetArmyAnimation(Block& land);
    static void ResetArmyAnimation(Block& land);
    static void SetWizardAnimation(Block& land);
    static void ResetWizardAnimation(Block& land);
    static void AnimateRelics(Block& land);

    // Renews the first used die of the hand (no step of the game calls it; a scene control may).
    static void AddNewOneDice();

    // The slot's icon (its child 1), or null.
    [[nodiscard]] static engine::GameObject* IconOf(engine::GameObject* slot);
};
