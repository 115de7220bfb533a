/*
 * Builds the square grid of lands for the current stage, fills in their numbers and relays the
 * castle's state to its animator. Start runs the set-up in a fixed order: the stage number picks a
 * width and a layout record, the template is copied into the grid, and then a saved board is read
 * back or fresh numbers are drawn and saved. Lookups and highlighting walk createdBlocks, which is
 * filled after that set-up, so they find no land before Start ends. The board size and the castle
 * reference are static and outlive one controller.
 */
#include "core/BlockController.h"

#include "core/Block.h"
#include "core/Constants.h"
#include "core/DiceController.h"
#include "core/StageLinks.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"

namespace {

constexpr int MAX_BOARD_WIDTH = 8;
constexpr int TUTORIAL_BOARD_WIDTH = 3;
// This stage has no row of its own, so the row of stage N is N - 3: stage 3 reads row 0 and stage
// 20 reads row 17.
constexpr int FIRST_TABLE_STAGE = 2;
constexpr int RAISED_ORDER = 20;
constexpr int RESTING_ORDER = 5;

// A row's position in the table is its stage, so inserting or removing one shifts the layout of
// the stages after it.
struct StageRow {
    int width;
    LayoutRecord record;
    std::string_view newLandKey;
};

// Stages 3 to 20; stage 2 has a 4 x 4 board and no record.
//   mine, dungeon, vertical, horizontal, bomb, army, wizard, relics, lastblock
const StageRow STAGE_ROWS[] = {
    {4, {3, 0, 0, 0, 0, 0, 0, 0, 10}, "mine"},
    {5, {4, 0, 0, 0, 0, 0, 0, 0, 10}, ""},
    {5, {1, 3, 0, 0, 0, 0, 0, 0, 20}, "dungeon"},
    {6, {2, 4, 0, 0, 0, 0, 0, 0, 10}, ""},
    {6, {1, 1, 0, 0, 4, 0, 0, 0, 10}, "bomb"},
    {7, {0, 3, 0, 3, 1, 0, 0, 0, 10}, "horizontal"},
    {7, {3, 0, 3, 1, 0, 0, 0, 0, 10}, "vertical"},
    {8, {2, 1, 2, 2, 0, 0, 0, 0, 20}, ""},
    {8, {0, 0, 2, 2, 3, 0, 0, 0, 20}, ""},
    {8, {3, 0, 2, 0, 0, 2, 0, 0, 20}, "army"},
    {8, {2, 2, 0, 2, 0, 2, 0, 0, 20}, ""},
    {8, {4, 0, 0, 0, 1, 1, 2, 0, 20}, "wizard"},
    {8, {2, 3, 0, 1, 0, 1, 1, 0, 30}, ""},
    {8, {3, 0, 1, 1, 1, 0, 0, 3, 20}, "relics"},
    {8, {0, 3, 0, 0, 0, 3, 1, 2, 20}, ""},
    {8, {5, 0, 0, 0, 0, 0, 0, 1, 20}, ""},
    {8, {2, 2, 0, 1, 2, 1, 0, 2, 20}, ""},
    {8, {1, 1, 1, 0, 1, 1, 2, 3, 30}, ""},
};

// Stages 21 and above take row N mod 30; every board of the cycle is 8 x 8.
const LayoutRecord CYCLE_ROWS[BlockController::CYCLE_LENGTH] = {
    {2, 0, 2, 2, 2, 0, 4, 4, 100}, {2, 2, 2, 2, 1, 1, 0, 0, 20}, {2, 3, 0, 0, 2, 1, 0, 3, 20},
    {3, 2, 1, 0, 0, 2, 0, 0, 20},  {0, 0, 0, 0, 10, 10, 0, 0, 20}, {1, 0, 3, 3, 2, 1, 0, 0, 30},
    {5, 1, 0, 0, 1, 1, 0, 0, 20},  {3, 3, 1, 0, 0, 1, 1, 1, 20}, {0, 0, 0, 0, 20, 0, 0, 0, 20},
    {4, 3, 0, 1, 0, 0, 2, 0, 20},  {2, 4, 2, 0, 1, 1, 1, 1, 30}, {4, 0, 0, 2, 0, 0, 2, 4, 20},
    {0, 1, 3, 3, 0, 3, 0, 0, 20},  {2, 2, 3, 0, 1, 0, 1, 2, 20}, {5, 0, 0, 3, 0, 3, 0, 0, 20},
    {2, 2, 0, 0, 1, 1, 2, 2, 60},  {1, 3, 1, 1, 1, 0, 0, 4, 20}, {3, 0, 0, 0, 0, 10, 0, 0, 20},
    {1, 5, 1, 1, 1, 2, 2, 1, 20},  {0, 0, 10, 10, 0, 0, 0, 0, 20}, {4, 0, 4, 4, 0, 0, 0, 0, 30},
    {2, 8, 0, 0, 0, 1, 2, 0, 20},  {4, 0, 10, 10, 10, 0, 0, 0, 20}, {3, 2, 1, 1, 0, 2, 2, 2, 20},
    {5, 0, 1, 1, 2, 0, 2, 5, 20},  {3, 3, 1, 4, 1, 1, 0, 0, 30}, {3, 3, 4, 1, 1, 1, 2, 0, 20},
    {3, 10, 0, 0, 0, 0, 4, 0, 20}, {0, 0, 0, 0, 0, 8, 0, 0, 10}, {5, 0, 1, 1, 0, 3, 0, 0, 20},
};

// boardWidth / 2, halves rounded to the even neighbour.
int MiddleOf(int width) {
    // Integer division drops the half, so an odd result from an odd width is raised by one: 3
    // gives 2, 5 stays at 2 and 7 gives 4. Even widths divide exactly.
    int half = width / 2;
    if (width % 2 == 1 && half % 2 == 1) ++half;
    return half;
}

}  // namespace

// Works from the number alone and touches no board state. Stage 1 and below match no branch and
// keep the defaults: width 8, no record, no new land.
BlockController::BoardType BlockController::GetBoardType(int currentLevelNumber) {
    BoardType type;
    if (currentLevelNumber == FIRST_TABLE_STAGE) {
        type.width = 4;
    } else if (currentLevelNumber > FIRST_TABLE_STAGE && currentLevelNumber <= LAST_TABLE_STAGE) {
        const StageRow& row = STAGE_ROWS[currentLevelNumber - FIRST_TABLE_STAGE - 1];
        type.width = row.width;
        type.record = row.record;
        type.newLandKey = row.newLandKey;
    } else if (currentLevelNumber > LAST_TABLE_STAGE) {
        // The remainder is taken from the stage number itself, not from its distance past the
        // table: stage 21 reads row 21, stage 30 reads row 0 and stage 51 reads row 21 again.
        type.record = GetCycleRecord(currentLevelNumber % CYCLE_LENGTH);
    }
    return type;
}

LayoutRecord BlockController::GetCycleRecord(int row) {
    // A row outside 0 to 29 gives a default record instead of reading past the table.
    return row >= 0 && row < CYCLE_LENGTH ? CYCLE_ROWS[row] : LayoutRecord{};
}

// Must run before CreateBlocks, which takes the grid size from the statics set here. It can also
// open a guide or a card, so it is more than a setter.
void BlockController::SetBoardType(int currentLevelNumber) {
    boardWidth = boardHeight = MAX_BOARD_WIDTH;
    // Cleared first because the early return below would otherwise leave the record of a previous
    // stage in place.
    speicalBlocks.reset();
    if (!engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL)) {
        boardWidth = boardHeight = TUTORIAL_BOARD_WIDTH;
        return;
    }
    BoardType type = GetBoardType(currentLevelNumber);
    boardWidth = boardHeight = type.width;
    speicalBlocks = type.record;
    if (currentLevelNumber == FIRST_TABLE_STAGE) {
        StageLinks::OpenGuide("clearCondition");
        return;
    }
    if (!type.newLandKey.empty()) StageLinks::OpenNewLandCard(type.newLandKey);
}

// The order matters: InitBlocks makes the copies that the search then collects, inactive ones
// included.
void BlockController::Start() {
    blocks.clear();
    InitBlocks();
    createdBlocks.clear();
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) createdBlocks.push_back(land->SelfRef(land));
}

void BlockController::OnApplicationQuit() {
    engine::Services::Preferences().DeleteKey(Constants::PREFERENCE_KEY::CURRENT_LEVEL_NUMBER);
}

// Logs the start of the level whether the board turns out to be restored or new.
void BlockController::InitBlocks() {
    int level = StageLinks::CurrentLevelNumber();
    SetBoardType(level);
    CreateBlocks();
    engine::Services::Analytics().Log(Constants::ANALYTICS_EVENT::LEVEL_START,
                                      {{std::string(Constants::ANALYTICS_EVENT::LEVEL_PARAM), std::to_string(level)}});

    std::vector<std::string> texts, types;
    // The tutorial test comes first, so a saved board is not even looked up there.
    if (!engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::TUTORIAL) &&
        StageLinks::LoadSavedBoard(level, texts, types)) {
        StageLinks::SetSpeicialBlocks(speicalBlocks, false);
        for (size_t i = 0; i < blocks.size(); ++i) {
            engine::GameObject* object = blocks[i].Get();
            Block* land = object ? object->GetComponent<Block>() : nullptr;
            if (!land) continue;
            // Index 0 is the copy at column 1, row 1, where the attack starts.
            if (i == 0) land->isClickable = true;
            // A saved list shorter than the board reads as empty here, and the land then keeps the
            // type it has. The reference extends the life of the temporary string.
            const std::string& savedType = i < types.size() ? types[i] : std::string();
            if (!savedType.empty()) {
                land->SetBlockType(savedType);
                land->SetTooltipInfo();
            }
            if (i < texts.size()) land->SetBlockValue(texts[i]);
        }
        // False keeps the restored numbers, while the pass still refreshes each land's display.
        SetBlocksValue(false);
        return;
    }

    // Numbers and special lands are both settled before the loop below reads them, so the save
    // holds the finished board.
    SetBlocksValue(true);
    StageLinks::SetSpeicialBlocks(speicalBlocks, true);
    types.reserve(blocks.size());
    texts.reserve(blocks.size());
    for (const auto& ref : blocks) {
        engine::GameObject* object = ref.Get();
        Block* land = object ? object->GetComponent<Block>() : nullptr;
        // A missing land still adds an empty entry to both lists, which keeps their indexes in
        // step with blocks when the save is read back.
        types.push_back(land ? land->GetBlockType() : std::string());
        texts.push_back(land ? land->GetBlockValue() : std::string());
    }
    StageLinks::SaveBoard(level, types, texts);
}

// Fills blocks column by column: on a 4 x 4 board, column 2, row 1 is index 4. Without a template
// it returns at once and the board stays empty.
void BlockController::CreateBlocks() {
    engine::GameObject* original = block.Get();
    if (!original) return;
    engine::World& world = engine::World::Get();
    blocks.reserve(static_cast<size_t>(boardWidth * boardHeight));
    for (int c = 1; c <= boardWidth; ++c) {
        for (int r = 1; r <= boardHeight; ++r) {
            engine::GameObject* copy = world.Instantiate(original, &transform(), false);
            copy->transform.localPosition = {46.0f * c, 46.0f * r, 1};
            // the land knows its place as soon as it has one, so a restored board can be read by position
            if (auto* land = copy->GetComponent<Block>()) land->Init();
            // Width and height are equal, so this matches just the final copy; on a 4 x 4 board
            // that is the one at 184, 184.
            if (c == boardHeight && r == boardWidth) lastBlock = copy->Handle();
            blocks.push_back(copy->Handle());
        }
    }
    // Destroyed after the loop, since each copy is made from it.
    world.Destroy(original);
}

void BlockController::SetBlocksValue(bool setNumber) {
    bool inTutorial = engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::TUTORIAL);
    bool inLevel = engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL);
    DiceController* dice = diceController.Get();
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
        land->Init();
        int x = land->posX, y = land->posY;
        // The upper bound grows with the distance from the first land: 4 at (1, 1) and 18 at (8,
        // 8), so far lands can draw higher defences.
        int a = engine::Random::Range(1, x + y + 2);
        int d = engine::Random::Range(1, 7);
        // With d = 3 and a = 2 the defence is 3 + 4 = 7. The tutorial replaces the result with its
        // fixed value.
        int value = d + 2 * a;
        if (inTutorial) value = Block::GetTutorialBlocksValue(x, y);
        if (setNumber) land->SetBlockValue(std::to_string(value));
        // Does not depend on setNumber, so a restored level also gets a new number on its first
        // land, drawn from the dice.
        if (x == 1 && y == 1 && inLevel && dice) land->SetBlockValue(std::to_string(dice->GetDiceNumberRandomly()));
        land->UpdateBlocksUI();
    }
}

// Walks the whole list without stopping, so the last match wins. An unknown name matches nothing
// and gives null.
Block* BlockController::GetOneBlock(std::string_view type) const {
    using T = Constants::TYPE;
    // On the 3-wide board this is 2, which makes (1, 2) and (2, 1) below the middles of two edges.
    int middle = MiddleOf(boardWidth);
    Block* found = nullptr;
    for (const auto& ref : createdBlocks) {
        Block* land = ref.Get();
        if (!land) continue;
        bool match = false;
        if (type == T::LAST_BLOCK) match = land->IsLastBlock();
        else if (type == T::MIDDLE_BLOCK) match = land->posX == middle && land->posY == middle;
        else if (type == T::FIRST_BLOCK) match = land->posX == 1 && land->posY == 1;
        else if (type == T::LEFT_MIDDLE_BLOCK) match = land->posX == 1 && land->posY == 2;
        else if (type == T::BOTTOM_MIDDLE_BLOCK) match = land->posX == 2 && land->posY == 1;
        if (match) found = land;
    }
    return found;
}

// Null clears the castle, after which GetLastBlock gives null and the state changes below do
// nothing.
void BlockController::SetLastBlock(Block* targetBlock) {
    lastBlock = targetBlock ? targetBlock->gameObject->Handle() : engine::Ref<engine::GameObject>();
}

Block* BlockController::GetLastBlock() const {
    engine::GameObject* castle = lastBlock.Get();
    return castle ? castle->GetComponent<Block>() : nullptr;
}

// blocksType and resultGage describe the land just attacked, which need not be the castle.
void BlockController::HandleLastBlock(std::string_view blocksType, int resultGage) {
    Block* castle = GetLastBlock();
    if (!castle) return;
    if (engine::Image* background = castle->backgroundImage.Get()) background->overrideSprite.clear();
    using State = Constants::LAST_BLOCK_STATE;
    std::string_view state;
    // An attacked castle with 5 left becomes destroyable, and with 0 left it is dying. For another
    // land the result is ignored and the castle's own clickable flag decides.
    if (blocksType == Constants::BLOCK_TYPE::LAST_BLOCK) state = resultGage != 0 ? State::IS_DESTROYABLE : State::IS_DYING;
    else state = castle->isClickable ? State::IS_CLICKABLE : State::IS_NORMAL;
    AnimateLastBlock(state);
}

void BlockController::AnimateLastBlock(std::string_view state) {
    Block* castle = GetLastBlock();
    engine::Animator* animator = castle ? castle->uiAnimator.backgroundImageAnimator.Get() : nullptr;
    if (!animator) return;
    // Switched on before the trigger is set, so that a running animator receives it.
    animator->enabled = true;
    animator->SetTrigger(std::string(state));
}

// Reads isClickable at the moment of the call. Switch the highlight off before changing that flag,
// because a land that has lost it is skipped. The castle is left out, as its animator shows its
// state.
void BlockController::ToggleBounceClickableBlocks(bool isActive, std::string_view type) {
    for (const auto& ref : createdBlocks) {
        Block* land = ref.Get();
        if (land && land->isClickable && !land->IsLastBlock()) RaiseBlock(isActive, *land, type);
    }
}

// Skips the clickable and castle tests of the group version; the empty type keeps the frame's
// present picture.
void BlockController::ToggleBounceClickableBlock(bool isActive, Block* targetBlock) {
    if (targetBlock) RaiseBlock(isActive, *targetBlock, "");
}

// Shows the frame and lifts the land's canvas independently, so a land lacking one still gets the
// other. A type other than the two items leaves the frame's picture as it was.
void BlockController::RaiseBlock(bool isActive, Block& land, std::string_view type) {
    if (engine::Transform* wrapper = land.transform().Find(Constants::GAME_OBJECT_NAME::BACKGROUND_IMAGE_WRAPPER)) {
        wrapper->gameObject->SetActive(isActive);
        if (auto* frame = wrapper->gameObject->GetComponent<engine::Image>()) {
            if (type == Constants::ITEM_TYPE::GOLD_MINE) frame->sprite = goldMineBackgroundImage;
            else if (type == Constants::ITEM_TYPE::EXPLOSIVE_WAREHOUSE) frame->sprite = explosiveWarehouseBackgroundImage;
        }
    }
    if (auto* layer = land.gameObject->GetComponent<engine::Canvas>()) {
        layer->overrideSorting = isActive;
        layer->sortingOrder = isActive ? RAISED_ORDER : RESTING_ORDER;
    }
}

// The initialiser exists for its side effect: it registers the reset during static initialisation,
// and the stored value is not read.
[[maybe_unused]] static const bool blockControllerStaticsRegistered =
    engine::StaticState::Register(&BlockController::ResetStatics);

// Without this a new run would begin with the size and castle of the board before it.
void BlockController::ResetStatics() {
    boardWidth = boardHeight = boardSize = 1;
    lastBlock.Reset();
}
