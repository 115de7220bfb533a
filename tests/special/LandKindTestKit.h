#pragma once
// Stage scenes set up for the special lands and items: a board of known numbers, lands given a type
// and taken as a capture would, and the scene objects the rewards and items use.
#include <string>
#include <string_view>

#include "engine/ui/CanvasGroup.h"
#include "special/DicePowerItems.h"
#include "special/ItemController.h"
#include "special/ItemSlotPanel.h"
#include "tests/core/StageTestKit.h"

class SpecialTest : public StageTest {
protected:
    // Every land but the castle ordinary and untaken, with an odd defence that says where it is
    // (2 x (column + row) + 1), so halvings show their rounding; the castle at 41.
    static void PlainBoard() {
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            land->isDestroyed = false;
            if (land->IsLastBlock()) {
                land->SetBlockValue("41");
                continue;
            }
            land->blocksType.clear();
            land->SetBlockValue(std::to_string(PlainDefence(land->posX, land->posY)));
        }
    }
    static int PlainDefence(int column, int row) { return 2 * (column + row) + 1; }

    // The land takes this type and falls as a capture leaves it, then gives its reward.
    static Block* TakeSpecial(std::string_view type, int column, int row) {
        Block* land = Land(column, row);
        land->blocksType = std::string(type);
        land->isDestroyed = true;
        land->SetBlockValue("");
        land->GetSpecialBlockReward();
        return land;
    }

    static engine::GameObject* Find(std::string_view name) { return engine::World::Get().FindIncludingInactive(name); }
    static float AlphaOf(std::string_view name) {
        auto* group = Find(name)->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : -1;
    }
    static std::string Text(std::string_view name) {
        return Find(name)->GetComponentInChildren<engine::Text>(true)->text;
    }

    static ItemController* Items() { return engine::World::Get().FindObjectOfType<ItemController>(); }
    static engine::GameObject* Slot(int n) { return Find("Slot " + std::to_string(n)); }
    // What "Item Slot" says the slots hold: "용병|-".
    static std::string SlotItems() {
        std::string items;
        Find("Item Slot")->GetComponent<ItemSlotPanel>()->ScriptProperty("items", items);
        return items;
    }
    static bool SlotFull(int n) {
        return DicePowerItems::IconOf(Slot(n))->GetComponent<engine::CanvasGroup>()->alpha == 1;
    }
    static void UseSlot(int n) { Press(DicePowerItems::IconOf(Slot(n))); }

    // Dice from "Dice (1)" on that are used up.
    static void UseDice(int count) {
        for (int n = 1; n <= count; ++n) Die(n)->HideDice();
    }
};
