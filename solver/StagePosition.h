#pragma once
// A compact copy of a stage as a player sees it: the lands, the hand, the gold and the items. Small
// enough to copy at every step of a search.
#include <array>
#include <cstdint>
#include <string_view>

struct StagePosition {
    static constexpr int MAX_WIDTH = 8;
    static constexpr int MAX_LANDS = MAX_WIDTH * MAX_WIDTH;
    static constexpr int HAND = 6;
    static constexpr int SLOTS = 2;

    enum class Kind : uint8_t { ORDINARY, CASTLE, MINE, DUNGEON, ARMY, HORIZONTAL, VERTICAL, BOMB, WIZARD, RELICS };

    struct Land {
        int32_t defence = 0;
        Kind kind = Kind::ORDINARY;
        bool taken = false;
        bool clickable = false;
    };
    struct Die {
        int32_t number = 0;
        bool used = false;
    };

    int width = 0;
    std::array<Land, MAX_LANDS> lands{}; // row by row from the bottom: (column c, row r) at (r - 1) * width + c - 1
    std::array<Die, HAND> dice{};        // "Dice (1)" to "Dice (6)"
    int diceMax = 6;                     // the highest face a roll can show
    int gold = 0;
    int cost = 5; // the price of a re-roll
    int turns = 0;
    int goldMines = 0;
    int explosiveWarehouses = 0;
    std::array<Kind, SLOTS> slots{}; // the kind of land whose item waits there; ORDINARY when empty

    [[nodiscard]] int LandCount() const { return width * width; }
    [[nodiscard]] int IndexOf(int column, int row) const { return (row - 1) * width + column - 1; }
    [[nodiscard]] int ColumnOf(int index) const { return index % width + 1; }
    [[nodiscard]] int RowOf(int index) const { return index / width + 1; }
    [[nodiscard]] Land& At(int column, int row) { return lands[size_t(IndexOf(column, row))]; }
    [[nodiscard]] const Land& At(int column, int row) const { return lands[size_t(IndexOf(column, row))]; }
    [[nodiscard]] int CastleIndex() const { return LandCount() - 1; }
    [[nodiscard]] bool Won() const { return width > 0 && lands[size_t(CastleIndex())].taken; }
    [[nodiscard]] int UsedDice() const {
        int used = 0;
        for (const Die& die : dice) used += die.used ? 1 : 0;
        return used;
    }

    // The kind a land's type text names; ORDINARY for "" and anything unknown.
    [[nodiscard]] static Kind KindOf(std::string_view blocksType);
};
