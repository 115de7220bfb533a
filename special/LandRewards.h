#pragma once
// What a taken special land gives at once: the mine's cheaper re-roll, the dungeon's higher dice,
// the halving of the cavalry, the air raid and the bomb, and the items of the other three kinds.
#include <string_view>

class Block;

class LandRewards {
public:
    static constexpr float HALVING_WRITE_DELAY = 0.3f;
    static constexpr float SHAKE_DURATION = 0.2f;
    static constexpr float SHAKE_MAGNITUDE = 8;

    // The reward of the land's type; nothing for an ordinary land or the castle.
    static void GetSpecialBlockReward(Block& land);

    // The pop-ups: the re-roll price before and after, the dice's highest face counting up by one.
    static void AnimateMine(int currentCost);
    static void AnimateDungeon();

    // The sweeps and the blast, drawn from the taken land's effect object.
    static void ShowEffectHorizontalBlock(Block& land);
    static void ShowEffectVerticalBlock(Block& land);
    static void ShowEffectBombBlock(Block& land);

    // A halved defence, rounded up: 7 gives 4, 1 stays 1.
    [[nodiscard]] static int HalvedDefence(int defence);
    // Whether taking `taken`, of a halving type, halves `land`: its row (cavalry), its column (air
    // raid) or its eight neighbours (bomb), never a land already taken.
    [[nodiscard]] static bool IsHalvedBy(std::string_view type, const Block& taken, const Block& land);
    // The perfect-hit caption is still playing: its trigger stays set until it is reset.
    [[nodiscard]] static bool IsDdackPlaying();

private:
    static void HalveLands(Block& taken);
};
