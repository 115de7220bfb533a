/*
 * Turns a stage's layout record into special lands on the board. SetSpeicialBlocks copies the
 * record into static counts and lists the index of each land; PlaceSpecialBlockRandomly then draws
 * from that one list for one type after another, so no land gets two types. The castle's number
 * goes onto its land as text, and IncreaseLastBlockGage counts on from that text.
 */
#include "special/SpeicalBlockController.h"

#include <cmath>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/TextNumber.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "progress/LevelLoader.h"

namespace {

// Side of a square board: 36 lands give 6. The root is cut to a whole number, so 35 would give 5.
int SideOf(size_t landCount) { return static_cast<int>(std::sqrt(static_cast<double>(landCount))); }

// The board's lands in the board's order.
std::vector<Block*> BoardLands() {
    std::vector<Block*> lands;
    if (BlockController* board = ControllerManager::blockController.Get()) {
        for (const auto& ref : board->blocks)
            if (engine::GameObject* object = ref.Get())
                if (auto* land = object->GetComponent<Block>()) lands.push_back(land);
        // A board that yields no land, through dead references or objects without a Block, falls
        // through to the search of the whole world.
        if (!lands.empty()) return lands;
    }
    return engine::World::Get().FindObjectsOfType<Block>(true);
}

}  // namespace

void SpeicalBlockController::Initialize() {
    if (auto* loader = engine::World::Get().FindObjectOfType<LevelLoader>()) levelLoader = loader->SelfRef(loader);
}

void SpeicalBlockController::ResetCounts() {
    mineCount = dungeonCount = armyCount = horizontalCount = verticalCount = bombCount = wizardCount = relicsCount = 0;
    lastBlockNumber = 0;
    blockNumberList.clear();
}

void SpeicalBlockController::SetSpeicialBlocks(const std::optional<LayoutRecord>& speicalBlocks, bool placeSpecialBlock) {
    if (engine::SceneManager::Get().ActiveSceneName() != Constants::SCENE_NAME::LEVEL) return;
    LayoutRecord record = speicalBlocks.value_or(LayoutRecord{});
    dungeonCount = record.dungeon;
    mineCount = record.mine;
    armyCount = record.army;
    horizontalCount = record.horizontal;
    verticalCount = record.vertical;
    bombCount = record.bomb;
    wizardCount = record.wizard;
    relicsCount = record.relics;
    lastBlockNumber = record.lastblock;

    std::vector<Block*> lands = BoardLands();
    int side = SideOf(lands.size());
    if (!lands.empty() && placeSpecialBlock) {
        blockNumberList.clear();
        for (int i = 0; i < static_cast<int>(lands.size()); ++i) blockNumberList.push_back(i);
        // Must keep the order of blocksType, because typeIndex picks from both: index 2 is
        // armyCount here and the third name there.
        const int counts[] = {mineCount,      dungeonCount, armyCount,   horizontalCount,
                              verticalCount, bombCount,    wizardCount, relicsCount};
        for (int typeIndex = 0; typeIndex < 8; ++typeIndex)
            PlaceSpecialBlockRandomly(counts[typeIndex], 0, lands, typeIndex);
    }
    // Runs even when nothing is placed, and otherwise after placement, so each land has its type
    // before its tooltip is set.
    for (Block* land : lands) {
        land->SetTooltipInfo();
        if (land->posX == side && land->posY == side) land->SetBlockValue(TextNumber::Format(lastBlockNumber));
    }
}

void SpeicalBlockController::PlaceSpecialBlockRandomly(int speicalBlockCount, int createdSpeicalBlockCount,
                                                       const std::vector<Block*>& blocks, int typeIndex) {
    int remaining = static_cast<int>(blockNumberList.size());
    if (createdSpeicalBlockCount >= remaining) return;
    // the start land and the castle stay in the list, so two entries are never free
    int limit = std::min(speicalBlockCount, remaining - 2);
    if (limit <= createdSpeicalBlockCount) return;
    int side = SideOf(blocks.size());
    // A draw of the start land or castle is repeated. The limit makes the loop end: with 9 entries
    // and 10 wanted it stops at 7, when only those two are left.
    while (createdSpeicalBlockCount < limit) {
        int i = engine::Random::Range(0, static_cast<int>(blockNumberList.size()));
        // i is a place in the list, not a land's index: once entry 4 is erased, place 4 holds
        // index 5.
        Block* land = blocks[static_cast<size_t>(blockNumberList[static_cast<size_t>(i)])];
        bool isFirst = land->posX == 1 && land->posY == 1;
        bool isLast = land->posX == side && land->posY == side;
        if (isFirst || isLast) continue;
        land->SetBlockType(blocksType[static_cast<size_t>(typeIndex)]);
        blockNumberList.erase(blockNumberList.begin() + i);
        ++createdSpeicalBlockCount;
    }
}

void SpeicalBlockController::IncreaseLastBlockGage() {
    engine::GameObject* castle = BlockController::lastBlock.Get();
    Block* land = castle ? castle->GetComponent<Block>() : nullptr;
    if (!land) return;
    // The land's text holds the running number; lastBlockNumber keeps the stage's starting value.
    std::string shown = land->GetBlockValue();
    if (shown.empty()) return;
    land->SetBlockValue(TextNumber::Format(TextNumber::Parse(shown) + 1));
}

void SpeicalBlockController::IncreaseDiceNumber(int powerUpGage) {
    engine::GameObject* hand = engine::World::Get().FindIncludingInactive(Constants::GAME_OBJECT_NAME::DICES);
    if (!hand) return;
    // For any value but 1 a die is raised by its own number: a 4 is raised by 4.
    for (Dice* dice : hand->GetComponentsInChildren<Dice>(true))
        dice->PowerUpDice(powerUpGage == 1 ? 1 : dice->GetCurrentNumber());
}

// The bool exists only to make the registration run during static initialisation.
[[maybe_unused]] static const bool speicalBlockControllerStaticsRegistered =
    engine::StaticState::Register(&SpeicalBlockController::ResetCounts);
