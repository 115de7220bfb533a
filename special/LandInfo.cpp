/*
 * Keeps the fixed table of special land kinds and searches it from the front, by layout key or by
 * Korean type text. The result points into the static table, so a caller does not own it, and an
 * unknown text gives null.
 */
#include "special/LandInfo.h"

// The order matters: NewLandInfoController uses an entry's index here to pick its card picture.
const LandInfo LandInfo::KINDS[8] = {
    {"mine", "광산", "주사위 굴리기 비용 1 감소"},
    {"dungeon", "던전", "주사위의 최대 눈 1 증가"},
    {"army", "용병", "원할 때 모든 주사위들의 눈을 1 더해주는 아이템 획득"},
    {"horizontal", "기병대", "양옆 모든 땅의 방어력을 반으로 깎음"},
    {"vertical", "공습", "위아래 모든 땅의 방어력을 반으로 깎음"},
    {"bomb", "폭탄", "주변 여덟 땅의 방어력을 반으로 깎음"},
    {"wizard", "마법사", "원할 때 모든 주사위들의 눈을 2배로 만들어주는 아이템 획득"},
    {"relics", "유물", "원할 때 10배의 눈을 가진 주사위 한 개를 굴려주는 아이템 획득"},
};

const LandInfo* LandInfo::ByKey(std::string_view key) {
    for (const LandInfo& kind : KINDS)
        if (kind.key == key) return &kind;
    return nullptr;
}

const LandInfo* LandInfo::ByType(std::string_view type) {
    for (const LandInfo& kind : KINDS)
        if (kind.type == type) return &kind;
    return nullptr;
}

std::string LandInfo::TooltipLine(std::string_view type) {
    const LandInfo* kind = ByType(type);
    if (!kind) return {};
    std::string line(kind->type);
    line += ": ";
    line += kind->description;
    return line;
}
