#include "solver/StagePosition.h"

#include "core/Constants.h"

StagePosition::Kind StagePosition::KindOf(std::string_view blocksType) {
    using T = Constants::BLOCK_TYPE;
    if (blocksType == T::LAST_BLOCK) return Kind::CASTLE;
    if (blocksType == T::MINE) return Kind::MINE;
    if (blocksType == T::DUNGEON) return Kind::DUNGEON;
    if (blocksType == T::ARMY) return Kind::ARMY;
    if (blocksType == T::HORIZONTAL) return Kind::HORIZONTAL;
    if (blocksType == T::VERTICAL) return Kind::VERTICAL;
    if (blocksType == T::BOMB) return Kind::BOMB;
    if (blocksType == T::WIZARD) return Kind::WIZARD;
    if (blocksType == T::RELICS) return Kind::RELICS;
    return Kind::ORDINARY;
}
