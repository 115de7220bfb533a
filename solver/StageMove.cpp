#include "solver/StageMove.h"

#include "solver/StagePosition.h"

std::string StageMove::Describe() const {
    auto land = [this] { return "land " + std::to_string(column) + " " + std::to_string(row); };
    switch (type) {
        case Type::ATTACK: {
            std::string text = "dice";
            for (int k = 0; k < StagePosition::HAND; ++k)
                if (dice & (1u << k)) text += " " + std::to_string(k + 1);
            return text + " " + land();
        }
        case Type::REROLL:
            return "reroll";
        case Type::GOLD_MINE:
            return "gold-mine " + land();
        case Type::EXPLOSIVE_WAREHOUSE:
            return "explosive-warehouse " + land();
        case Type::SLOT:
            return "slot " + std::to_string(slot + 1);
    }
    return "";
}
