#pragma once
// The board of a stage: its layout, the grid of lands, the saved board and the castle's states.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ControllerManager.h"
#include "core/LayoutRecord.h"

class Block;

class BlockController : public ControllerManager {
    ENGINE_COMPONENT(BlockController)
public:
    engine::Ref<engine::GameObject> block;  // the land template, copied once per land and then destroyed
    std::string goldMineBackgroundImage;
    std::string explosiveWarehouseBackgroundImage;
    std::optional<LayoutRecord> speicalBlocks;
    std::vector<engine::Ref<engine::GameObject>> blocks;  // column by column, row 1 upward
    std::vector<engine::Ref<Block>> createdBlocks;

    static inline int boardWidth = 1;
    static inline int boardHeight = 1;
    // The castle: the copy made at the last grid position. The one place the castle is known;
    // SetLastBlock, GetLastBlock and Block::IsLastBlock all read it.
    static inline engine::Ref<engine::GameObject> lastBlock;
    static inline int boardSize = 1;
    static void ResetStatics(); // a fresh run

    void Start() override;
    void OnApplicationQuit() override;

    void InitBlocks();
    void CreateBlocks();
    void SetBlocksValue(bool setNumber);
    void SetBoardType(int currentLevelNumber);

    [[nodiscard]] static int GetBoardSize() { return boardWidth; }
    // The land handed out under a Constants::TYPE name, or null.
    [[nodiscard]] Block* GetOneBlock(std::string_view type) const;
    void SetLastBlock(Block* targetBlock);
    [[nodiscard]] Block* GetLastBlock() const;

    void HandleLastBlock(std::string_view blocksType, int resultGage);
    void AnimateLastBlock(std::string_view state);
    void ToggleBounceClickableBlocks(bool isActive, std::string_view type);
    void ToggleBounceClickableBlock(bool isActive, Block* targetBlock);

    // The layout of stage N outside the tutorial: board width, record (none for stage 2 and below),
    // and the key of the land kind it introduces ("" when none).
    struct BoardType {
        int width = 8;
        std::optional<LayoutRecord> record;
        std::string_view newLandKey;
    };
    [[nodiscard]] static BoardType GetBoardType(int currentLevelNumber);
    // Stages past the table repeat a cycle of boards: stage N takes row N mod CYCLE_LENGTH.
    static constexpr int LAST_TABLE_STAGE = 20;
    static constexpr int CYCLE_LENGTH = 30;
    // Row m of the cycle that stages 21 and above repeat (m = N mod 30).
    [[nodiscard]] static LayoutRecord GetCycleRecord(int row);

private:
    void RaiseBlock(bool isActive, Block& land, std::string_view type);
};
