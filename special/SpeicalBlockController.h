#pragma once
// Scatters a stage's special lands over a new board and keeps the castle's defence growing.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/LayoutRecord.h"
#include "engine/core/Behaviour.h"

class Block;
class LevelLoader;

class SpeicalBlockController : public engine::Behaviour {
    ENGINE_COMPONENT(SpeicalBlockController)
public:
    // Shared by every instance, for the whole run.
    static inline int mineCount = 0;
    static inline int dungeonCount = 0;
    static inline int armyCount = 0;
    static inline int horizontalCount = 0;
    static inline int verticalCount = 0;
    static inline int bombCount = 0;
    static inline int wizardCount = 0;
    static inline int relicsCount = 0;
    static inline int lastBlockNumber = 0;
    static inline std::vector<int> blockNumberList;
    // The special types in placement order.
    static constexpr std::array<std::string_view, 8> blocksType = {"광산", "던전", "용병", "기병대",
                                                                   "공습", "폭탄", "마법사", "유물"};

    engine::Ref<LevelLoader> levelLoader;

    void Awake() override { Initialize(); }
    void Initialize();

    void SetSpeicialBlocks(const std::optional<LayoutRecord>& speicalBlocks, bool placeSpecialBlock);
    static void PlaceSpecialBlockRandomly(int speicalBlockCount, int createdSpeicalBlockCount,
                                          const std::vector<Block*>& blocks, int typeIndex);
    void IncreaseLastBlockGage();
    // The dice half of the mercenary (1: every die +1) and wizard (2: every die doubled) items, used
    // dice included: their numbers are rolled anew before they count again.
    static void IncreaseDiceNumber(int powerUpGage);

    // The counts back to their start values (a fresh run).
    static void ResetCounts();
};
