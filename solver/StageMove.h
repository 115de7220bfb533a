#pragma once
// One thing a player can do in a stage: spend a set of ready dice on a clickable land, buy a re-roll,
// use a board item on a land, or use the item waiting in a slot.
#include <cstdint>
#include <string>

struct StageMove {
    enum class Type : uint8_t { ATTACK, REROLL, GOLD_MINE, EXPLOSIVE_WAREHOUSE, SLOT };

    Type type = Type::ATTACK;
    uint8_t dice = 0;  // the dice of an attack, bit k for "Dice (k + 1)"
    int8_t column = 0; // the land of an attack or a board item, from 1
    int8_t row = 0;
    int8_t slot = 0; // 0 for "Slot 1", 1 for "Slot 2"

    [[nodiscard]] static StageMove Attack(uint8_t dice, int column, int row) {
        return {Type::ATTACK, dice, int8_t(column), int8_t(row), 0};
    }
    [[nodiscard]] static StageMove Reroll() { return {Type::REROLL, 0, 0, 0, 0}; }
    [[nodiscard]] static StageMove Item(Type type, int column, int row) {
        return {type, 0, int8_t(column), int8_t(row), 0};
    }
    [[nodiscard]] static StageMove Slot(int slot) { return {Type::SLOT, 0, 0, 0, int8_t(slot)}; }

    bool operator==(const StageMove&) const = default;

    // As a hint reads: "dice 2 5 land 3 1", "reroll", "slot 1", "gold-mine land 3 1",
    // "explosive-warehouse land 3 1".
    [[nodiscard]] std::string Describe() const;
};
