/*
 * Copies the loaded stage into a StagePosition that the solver can play moves on without touching
 * the scene. The board comes first, then the dice, and an incomplete board or hand gives no
 * position at all. Gold, board items and slots are optional: where their owner is not found, those
 * fields keep their defaults.
 */
#include "solver/PositionReader.h"

#include <string>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/ResetDiceController.h"
#include "core/TextNumber.h"
#include "engine/core/World.h"
#include "special/ItemController.h"
#include "special/ItemSlotPanel.h"
#include "special/LandKindNames.h"

std::optional<StagePosition> PositionReader::Read() {
    engine::World& world = engine::World::Get();
    int width = BlockController::boardWidth;
    // Checked before any land is written, since the position's land array has a fixed size.
    if (width < 1 || width > StagePosition::MAX_WIDTH) return std::nullopt;
    StagePosition p;
    p.width = width;
    int found = 0;
    for (Block* land : world.FindObjectsOfType<Block>(true)) {
        if (land->posX < 1 || land->posY < 1 || land->posX > width || land->posY > width) continue;
        StagePosition::Land& out = p.At(land->posX, land->posY);
        out.defence = TextNumber::Parse(land->GetBlockValue());
        out.kind = StagePosition::KindOf(land->blocksType);
        out.taken = land->isDestroyed;
        out.clickable = land->isClickable;
        ++found;
    }
    // Blocks off the board were not counted, so a half-built board fails here.
    if (found != p.LandCount()) return std::nullopt;
    // the castle is known by its place even before its type is written
    p.lands[size_t(p.CastleIndex())].kind = StagePosition::Kind::CASTLE;

    // Scene names count from 1, the hand from 0: "Dice (1)" becomes dice[0], bit 0 of an attack's
    // dice mask.
    for (int k = 0; k < StagePosition::HAND; ++k) {
        engine::GameObject* object = world.FindIncludingInactive("Dice (" + std::to_string(k + 1) + ")");
        Dice* die = object ? object->GetComponent<Dice>() : nullptr;
        if (!die) return std::nullopt;
        p.dice[size_t(k)] = {die->GetCurrentNumber(), die->IsDestroyed()};
        // The die's maximum is exclusive: 7 gives a highest face of 6, which the solver averages
        // to 3.5. The first die speaks for the whole hand.
        if (k == 0) p.diceMax = die->GetMaxNumber() - 1;
    }
    if (auto* money = world.FindObjectOfType<ResetDiceController>(true)) {
        p.gold = money->GetCurrentMoney();
        p.cost = money->GetCost();
        p.turns = money->GetTurnCount();
    }
    if (world.FindObjectOfType<ItemController>(true)) {
        p.goldMines = ItemController::GetItemAmount(ItemController::TYPE::GOLD_MINE);
        p.explosiveWarehouses = ItemController::GetItemAmount(ItemController::TYPE::EXPLOSIVE_WAREHOUSE);
    }
    if (engine::GameObject* slots = world.FindIncludingInactive(LandKindNames::OBJECT::ITEM_SLOT))
        if (auto* panel = slots->GetComponent<ItemSlotPanel>())
            for (size_t s = 0; s < panel->items.size(); ++s) p.slots[s] = StagePosition::KindOf(panel->items[s]);
    return p;
}
